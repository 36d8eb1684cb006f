// The designer-names list file: record bytes, the scrambler, the password
// field and the messages of the list window.
#include "TestSupport.h"

#include "platform/CodePage1253.h"
#include "shell/ClientList.h"
#include "shell/StudyState.h"

#include <QFile>
#include <QtEndian>

namespace {

// Resetting the study state before each test keeps a designer, answer or password set by one test
// out of the next. The helpers work on the raw bytes of the list file, so a test can check exact
// positions or plant a damaged file that WriteClientList would not produce.
class ClientListTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStudyState(); }

    QByteArray FileBytes() const { return ReadFileBytes(ClientListPath()); }
    void WriteBytes(const QByteArray& bytes) const { WriteFileBytes(ClientListPath(), bytes); }
    // EncodeClientText hands its result back through the second argument; this wrapper turns it
    // into a value that fits inside a comparison. Callers that compare a whole field pad the text
    // to the field's width first: 78 for the name, 20 for the password.
    static QByteArray Scrambled(const QString& text)
    {
        QByteArray field;
        EncodeClientText(text, field);
        return field;
    }

    TestFolder folder;
};

TEST_F(ClientListTest, RecordsAreNumberScrambledNameAndPasswordField)
{
    const QByteArray unguarded = MakePasswordField(QString());
    ASSERT_TRUE(WriteClientList(ClientListPath(),
                                {{QStringLiteral("  Γιώργος Παπαδόπουλος  "), QStringLiteral("B")},
                                 unguarded}));
    const QByteArray bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 2 * kClientRecordSize);
    for (int n = 0; n < 2; ++n) {
        // A record takes 100 bytes: the number in bytes 0 and 1, low byte first, the name in 2 to
        // 79 and the password field in 80 to 99. Numbers start at 1, and the list's one password
        // field is repeated in both records.
        const QByteArray record = bytes.mid(n * kClientRecordSize, kClientRecordSize);
        EXPECT_EQ(qFromLittleEndian<int16_t>(record.constData()), n + 1);
        EXPECT_EQ(record.mid(80), Scrambled(QString(20, u' ')));
    }
    // The name trimmed, padded to 78 characters in code page 1253, scrambled
    // as a whole with the stream every field starts from.
    const QString padded = QStringLiteral("Γιώργος Παπαδόπουλος").leftJustified(78, u' ');
    EXPECT_EQ(bytes.mid(2, 78), Scrambled(padded));
    QString back;
    // Decoding gives the padding blanks back as part of the text. Trimming is the work of
    // ReadClientList, so a caller that decodes a field directly must expect 78 characters.
    DecodeClientText(bytes.mid(2, 78), back);
    EXPECT_EQ(back, padded);
}

TEST_F(ClientListTest, NamesRoundTripCutTo78WithInnerBlanksKept)
{
    // The four names cover the limits of the field: 90 letters lose their last 12, blanks between
    // words stay, outer blanks go, and an empty name still takes a record, so later names keep
    // their positions.
    const QStringList written = {
        QString(90, u'Ω'),
        QStringLiteral("Α  Β   Γ"),
        QStringLiteral("  leading and trailing  "),
        QString(),
    };
    ASSERT_TRUE(WriteClientList(ClientListPath(), {written, MakePasswordField(QString())}));
    ClientList read;
    ASSERT_TRUE(ReadClientList(ClientListPath(), read));
    EXPECT_EQ(read.names, (QStringList{QString(78, u'Ω'), QStringLiteral("Α  Β   Γ"),
                                       QStringLiteral("leading and trailing"), QString()}));
    EXPECT_TRUE(PasswordFieldIsEmpty(read.passwordField));
}

TEST_F(ClientListTest, ScrambledBytesEqualToBlanksAreKept)
{
    // A name whose scrambled field begins and ends with the blank byte.
    const QByteArray stream = [] {
        // Scrambling adds a stream byte to each text byte, so scrambling zeros exposes the stream
        // itself.
        QByteArray zeros(78, '\0'), out;
        ScrambleText(DesignerListKey(), zeros, out);
        return out;
    }();
    QByteArray plain(78, 'x');
    // Solves plain + stream = 0x20 modulo 256. With a stream byte of 0x50, 0x20 - 0x50 wraps to
    // 0xD0, and 0xD0 + 0x50 = 0x120, whose low byte is the blank.
    plain[0] = char((0x20 - static_cast<unsigned char>(stream[0])) & 0xFF);
    plain[77] = char((0x20 - static_cast<unsigned char>(stream[77])) & 0xFF);
    const QString name = platform::FromCp1253(plain);
    // The test only means something if the computed bytes map to characters and back unchanged,
    // and if neither end is white space, which the writer would trim before scrambling. All of
    // this depends on the key, hence the hint in the message.
    ASSERT_EQ(platform::ToCp1253(name), plain) << "pick another key for this test";
    ASSERT_FALSE(name.front().isSpace());
    ASSERT_FALSE(name.back().isSpace());

    ASSERT_TRUE(WriteClientList(ClientListPath(), {{name}, MakePasswordField(QString())}));
    const QByteArray bytes = FileBytes();
    // The name field runs from byte 2 to byte 79. A reader that trimmed these raw bytes before
    // unscrambling would lose both end characters, and every byte after the first would meet the
    // wrong part of the stream.
    EXPECT_EQ(bytes[2], ' ');
    EXPECT_EQ(bytes[79], ' ');
    ClientList read;
    ASSERT_TRUE(ReadClientList(ClientListPath(), read));
    EXPECT_EQ(read.names, QStringList{name});
}

TEST_F(ClientListTest, EveryByteValueSurvivesTheScrambler)
{
    QByteArray all;
    for (int c = 0; c < 256; ++c)
        all.append(char(c));
    // An empty key, an ASCII key and a Greek one must all give a reversible stream.
    for (const QString& key : {QString(), QStringLiteral("Qn7#vK2m"), QStringLiteral("ΚΛΕΙΔΙ")}) {
        QByteArray scrambled, back;
        ScrambleText(key, all, scrambled);
        UnscrambleText(key, scrambled, back);
        EXPECT_EQ(back, all) << key.toStdString();
    }
    EXPECT_EQ(KeyToSeed(QString()), 0);
    // The two keys differ only in their last letter, so the seed has to take in the end of the key
    // too.
    EXPECT_NE(KeyToSeed(QStringLiteral("Qn7#vK2m")), KeyToSeed(QStringLiteral("Qn7#vK2n")));
}

TEST_F(ClientListTest, AnotherKeyCannotReadTheList)
{
    ASSERT_TRUE(WriteClientList(ClientListPath(),
                                {{QStringLiteral("Νίκος")}, MakePasswordField(QString())}));
    // The key is looked up in the settings when the list is read, so changing it between writing
    // and reading is enough. The read still succeeds: nothing in the file tells that the key is
    // wrong, and the caller simply gets other names.
    platform::SetSettingValue(kDesignerListKeySetting, QStringLiteral("OtherKey"));
    ClientList read;
    ASSERT_TRUE(ReadClientList(ClientListPath(), read));
    EXPECT_NE(read.names, QStringList{QStringLiteral("Νίκος")});
}

TEST_F(ClientListTest, RecordCountRoundsHalvesToEven)
{
    // A count is the length divided by 100, with exact halves going to the even neighbour: 150 is
    // 1.5 and gives 2, 250 is 2.5 and also gives 2, 350 is 3.5 and gives 4. Plain rounding up
    // would turn 250 into 3.
    const struct {
        qint64 length;
        int32_t count;
    } cases[] = {{0, 0}, {49, 0}, {51, 1}, {100, 1}, {150, 2}, {250, 2}, {350, 4}, {1000, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(ClientRecordCount(c.length), c.count) << c.length;
}

TEST_F(ClientListTest, ShortAndEmptyFilesReadSafely)
{
    ASSERT_TRUE(WriteClientList(ClientListPath(), {{QStringLiteral("Πρώτος"),
                                                    QStringLiteral("Δεύτερος με μακρύ όνομα")},
                                                   MakePasswordField(QString())}));
    // Cut in the middle of the second name: 150 bytes count as 2 records.
    WriteBytes(FileBytes().left(150));
    ClientList read;
    ASSERT_TRUE(ReadClientList(ClientListPath(), read));
    // The second record keeps its number and 48 bytes of name. The name has 23 characters, so only
    // padding and the password field were lost and it still reads whole.
    EXPECT_EQ(read.names,
              (QStringList{QStringLiteral("Πρώτος"), QStringLiteral("Δεύτερος με μακρύ όνομα").left(48)}));

    // An empty file is a valid list without names or password, whereas a file that does not exist
    // makes the read fail. Callers tell the two apart by the return value.
    WriteBytes({});
    ASSERT_TRUE(ReadClientList(ClientListPath(), read));
    EXPECT_TRUE(read.names.isEmpty());
    EXPECT_TRUE(PasswordFieldIsEmpty(read.passwordField));

    QFile::remove(ClientListPath());
    EXPECT_FALSE(ReadClientList(ClientListPath(), read));
}

TEST_F(ClientListTest, ListsBeyondTheSixteenBitRecordCountAreRefused)
{
    const ClientList before{{QStringLiteral("Πρώτος")}, MakePasswordField(QString())};
    ASSERT_TRUE(WriteClientList(ClientListPath(), before));
    const QByteArray saved = FileBytes();

    // A list of one name more than a file can number is not cut: nothing is
    // written and the old file stays.
    QStringList tooMany;
    // The loop includes the limit itself, which makes one name too many.
    for (int i = 0; i <= kMaxClientRecords; ++i)
        tooMany.append(QString::number(i));
    EXPECT_FALSE(WriteClientList(ClientListPath(), {tooMany, before.passwordField}));
    EXPECT_EQ(FileBytes(), saved);

    // A file of more records than that is refused unread and the list in hand
    // is left alone; the last length that still counts as the limit is read.
    const struct {
        // Half a record over the limit rounds up and is refused, while 49 bytes over still rounds
        // down to the limit. The 4 MiB file would hold about 41943 records, far more than a signed
        // 16-bit number can count.
        qint64 length;
        bool read;
    } cases[] = {{qint64(kMaxClientRecords) * kClientRecordSize + 50, false},
                 {qint64(kMaxClientRecords) * kClientRecordSize + 49, true},
                 {4 * 1024 * 1024, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        {
            // The inner block closes the file before it is read. Resizing a newly opened file is
            // enough here, as only its length decides whether it is accepted.
            QFile file(ClientListPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(c.length));
        }
        // A fresh copy for each case shows whether a refused read touched the caller's list.
        ClientList list = before;
        EXPECT_EQ(ReadClientList(ClientListPath(), list), c.read);
        if (c.read)
            EXPECT_EQ(list.names.size(), kMaxClientRecords);
        else
            EXPECT_EQ(list.names, before.names);
    }
}

TEST_F(ClientListTest, PasswordFieldHoldsSaltAndHashNeverThePassword)
{
    const QString password = QStringLiteral("Μυστικό12");
    const QByteArray field = MakePasswordField(password);
    ASSERT_EQ(field.size(), kClientPasswordWidth);
    EXPECT_FALSE(PasswordFieldIsEmpty(field));
    EXPECT_NE(field, Scrambled(password.leftJustified(20, u' ')));
    EXPECT_FALSE(field.contains(platform::ToCp1253(password)));
    // Because the salt differs between calls, two fields for one password cannot be compared byte
    // by byte; a check has to go through PasswordMatches.
    EXPECT_NE(MakePasswordField(password), field) << "each field has its own salt";

    // Outer blanks of the typed text are ignored, but letter case and every remaining character
    // count.
    const struct {
        QString typed;
        bool matches;
    } cases[] = {{password, true},
                 {QStringLiteral("  Μυστικό12 "), true},
                 {QStringLiteral("μυστικό12"), false},
                 {QStringLiteral("Μυστικό1"), false},
                 {QString(), false}};
    for (const auto& c : cases)
        EXPECT_EQ(PasswordMatches(field, c.typed), c.matches) << c.typed.toStdString();

    // An unguarded list takes only the empty password.
    const QByteArray unguarded = MakePasswordField(QStringLiteral("   "));
    EXPECT_TRUE(PasswordFieldIsEmpty(unguarded));
    EXPECT_TRUE(PasswordMatches(unguarded, QString()));
    EXPECT_FALSE(PasswordMatches(unguarded, password));
}

TEST_F(ClientListTest, MessagesOfTheListWindow)
{
    const QString cr(QChar(13));
    const QString warning = QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! ");
    // Message 7 builds its text from this field, so it has to be set before the call.
    Study.SelectedDesigner = QStringLiteral("Ελένη");
    const struct {
        int16_t code;
        QString title;
        QString text;
        MsgIcon icon;
        bool question;
    } cases[] = {
        {1, QStringLiteral("... ΠΡΟΣΘΗΚΗ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ ΣΤΗ ΛΙΣΤΑ ..."),
         QStringLiteral("... Θέλετε να προστεθεί το Νέο Όνομα στη Λίστα ?? ...") + cr,
         MsgIcon::Question, true},
        {2, warning, QStringLiteral("!! ΔΕΝ έχετε δώσει το Password !!") + cr, MsgIcon::Critical,
         false},
        {3, warning, QStringLiteral("!! Το Password ΔΕΝ ισχύει !!") + cr, MsgIcon::Critical, false},
        {4, QStringLiteral("... ΔΙΑΓΡΑΦΗ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ ΑΠΟ ΤΗ ΛΙΣΤΑ ..."),
         QStringLiteral("... Θέλετε να Διαγραφεί το < Φωτισμένο > Όνομα από τη Λίστα ?? ...") + cr,
         MsgIcon::Critical, true},
        {5, warning, QStringLiteral("... ΔΕΝ μπορώ να διαγράψω τη μοναδική Καταχώρηση ...") + cr,
         MsgIcon::Critical, false},
        {6, QStringLiteral("... ΠΡΟΣΘΗΚΗ ΔΙΟΡΘΩΜΕΝΟΥ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ ΣΤΗ ΛΙΣΤΑ ..."),
         QStringLiteral("... Θέλετε να Διορθωθεί το Όνομα στη Λίστα ?? ...") + cr,
         MsgIcon::Question, true},
        {7, QStringLiteral("... ΕΠΙΛΟΓΗ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ ..."),
         QStringLiteral("... Μελετητής : Ελένη ...") + cr + QStringLiteral("... ΣΥΜΦΩΝΕΙΤΕ ??? ...")
             + cr,
         MsgIcon::Question, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
            // A plain notice has only an OK button, so a second pass with another answer would
            // repeat the first.
            if (!c.question && answer == MsgAnswer::No)
                continue;
            ScriptedMessages boxes{c.question ? answer : MsgAnswer::OK};
            platform::ResetBeepCount();
            // The marker shows whether the call wrote an answer: questions replace it with YES or
            // NO, notices must leave it alone.
            Study.Answer = QStringLiteral("untouched");
            const bool yes = Messages_CL(c.code);
            ASSERT_EQ(boxes.shown.size(), 1u);
            const MessageRequest& box = boxes.shown.front();
            EXPECT_EQ(box.title, c.title);
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(box.icon, c.icon);
            EXPECT_EQ(platform::BeepCount(), 2);
            if (c.question) {
                EXPECT_EQ(box.buttons, MsgButtons::YesNo);
                // The second button is No, so pressing Enter by habit neither adds nor deletes a
                // name.
                EXPECT_EQ(box.defaultButton, 2);
                EXPECT_EQ(yes, answer == MsgAnswer::Yes);
                EXPECT_EQ(Study.Answer, answer == MsgAnswer::Yes ? "YES" : "NO");
            } else {
                EXPECT_EQ(box.buttons, MsgButtons::OK);
                EXPECT_EQ(Study.Answer, "untouched");
            }
        }
    }
}

} // namespace
