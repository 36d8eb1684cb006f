/*
 * Stores designer names and one shared list password as fixed-width scrambled records, and reads
 * them back. Writing runs from WriteClientList through EncodeClientRecord and EncodeClientText to
 * Combine; reading cuts the file into records and sends each name back through Combine with the
 * opposite sign. The scrambler key comes from the settings at each call, so a list decodes only
 * under the key it was written with. A guarded password field holds raw salt and hash bytes, while
 * an unguarded one goes through the same scrambler as the names. Messages_CL stands apart from
 * this path and passes its answer on through the global Study.
 */
#include "shell/ClientList.h"

#include "platform/CodePage1253.h"
#include "platform/MessageBox.h"
#include "platform/SaveFile.h"
#include "platform/Settings.h"
#include "shell/Files.h"
#include "shell/Messages.h"
#include "shell/StudyState.h"

#include <QFile>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QtEndian>
#include <cmath>
#include <random>

namespace {

// Constants of KeyToSeed: the exponents stay below 17 and 23, so a code of a
// character (below 2^8) times a power of two fits a signed 32-bit integer.
constexpr int kSeedStepP = 5, kSeedModP = 17;
constexpr int kSeedStepQ = 7, kSeedModQ = 23;

// The password field follows the 2-byte number and the name, so it fills bytes 80 to 99 of a
// record.
constexpr int kPasswordOffset = 2 + kClientNameWidth;

// The generator restarted and seeded for one text: every text is combined
// with the same stream from its first character on.
QByteArray Combine(const QString& key, const QByteArray& text, int direction)
{
    // The C++ standard fixes the output of mt19937 for a given seed, so a list scrambled on one
    // platform can be read on another. Another generator or seeding would make existing files
    // unreadable.
    std::mt19937 generator(static_cast<uint32_t>(KeyToSeed(key)));
    QByteArray out(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int r = static_cast<int>(generator() >> 24);   // 0 to 255
        const int c = static_cast<unsigned char>(text[i]);
        // Adding 256 keeps the left side of % from going negative when r is subtracted. With c =
        // 66 and r = 200, scrambling gives 522 % 256 = 10, and unscrambling gives (10 + 256 - 200)
        // % 256 = 66.
        out[i] = static_cast<char>((c + 256 + direction * r) % 256);
    }
    return out;
}

QByteArray BlankField(int width)
{
    QByteArray field;
    EncodeClientText(QString(width, QLatin1Char(' ')), field);
    return field;
}

QByteArray Hash(const QString& password, const QByteArray& salt)
{
    // The iteration count, the hash size and the trimming all shape the stored bytes: changing one
    // of them makes the passwords of existing lists stop matching.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                              password.trimmed().toUtf8(), salt,
                                              kPasswordHashIterations, kPasswordHashSize);
}

} // namespace

int32_t KeyToSeed(const QString& key)
{
    int32_t seed = 0;
    int p = 0, q = 0;
    for (const QChar ch : key) {
        // The shifts move on with each character, so the order of the characters counts. The first
        // one is shifted by 5 and 7: the key "A" (code 65) gives 2080 ^ 8320 = 10400.
        p = (p + kSeedStepP) % kSeedModP;
        q = (q + kSeedStepQ) % kSeedModQ;
        // A character without a code in the code page counts as '?', which also keeps a negative
        // code out of the shifts.
        const int c = platform::Cp1253Code(ch) < 0 ? '?' : platform::Cp1253Code(ch);
        seed ^= (c << p) ^ (c << q);
    }
    return seed;
}

void ScrambleText(const QString& key, const QByteArray& text, QByteArray& result)
{
    result += Combine(key, text, +1);
}

void UnscrambleText(const QString& key, const QByteArray& text, QByteArray& result)
{
    result += Combine(key, text, -1);
}

QString DesignerListKey()
{
    return platform::SettingValue(kDesignerListKeySetting, kDefaultDesignerListKey).toString();
}

void EncodeClientText(const QString& text, QByteArray& result)
{
    // ScrambleText appends, so whatever the caller left in the result must go first.
    result.clear();
    ScrambleText(DesignerListKey(), platform::ToCp1253(text), result);
}

void DecodeClientText(const QByteArray& text, QString& result)
{
    QByteArray plain;
    UnscrambleText(DesignerListKey(), text, plain);
    result = platform::FromCp1253(plain);
}

QByteArray MakePasswordField(const QString& password)
{
    if (password.trimmed().isEmpty())
        return BlankField(kClientPasswordWidth);
    QByteArray field;
    // A salt whose field would read as "no password" is drawn again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        QByteArray salt(kPasswordSaltSize, '\0');
        QRandomGenerator::system()->generate(salt.begin(), salt.end());
        // 8 bytes of salt and 12 of hash fill the 20-byte field exactly; PasswordMatches splits it
        // at the same place.
        field = salt + Hash(password, salt);
        if (!PasswordFieldIsEmpty(field))
            break;
    }
    return field;
}

bool PasswordFieldIsEmpty(const QByteArray& field)
{
    QString text;
    // Blanks are stored scrambled, so the test has to decode the field before looking for them.
    DecodeClientText(field, text);
    return text.trimmed().isEmpty();
}

bool PasswordMatches(const QByteArray& field, const QString& password)
{
    // This case comes first because an unguarded field holds no salt or hash to compare with.
    if (PasswordFieldIsEmpty(field))
        return password.trimmed().isEmpty();
    if (field.size() != kClientPasswordWidth || password.trimmed().isEmpty())
        return false;
    const QByteArray salt = field.left(kPasswordSaltSize);
    return Hash(password, salt) == field.mid(kPasswordSaltSize);
}

int32_t ClientRecordCount(qint64 length)
{
    // A 250-byte file counts as 2 records and a 260-byte one as 3, the last of them short.
    return static_cast<int32_t>(std::nearbyint(double(length) / kClientRecordSize));
}

QByteArray EncodeClientRecord(int16_t number, const QString& name, const QByteArray& passwordField)
{
    QByteArray record(2, '\0');
    qToLittleEndian<int16_t>(number, record.data());
    QByteArray nameField;
    // The padding is added before scrambling, so it decodes to blanks that the reader trims off.
    EncodeClientText(name.trimmed().left(kClientNameWidth).leftJustified(kClientNameWidth, u' '),
                     nameField);
    // The width is forced again on the encoded bytes, because a field of another length would
    // shift every record after it.
    record += nameField.left(kClientNameWidth).leftJustified(kClientNameWidth, ' ');
    record += passwordField.left(kClientPasswordWidth).leftJustified(kClientPasswordWidth, ' ');
    return record;
}

QString ClientListPath()
{
    // No separator is added here, so ProgramFolderPath has to end with one.
    return ProgramFolderPath() + kClientListFile;
}

bool ReadClientList(const QString& path, ClientList& list)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || ClientRecordCount(file.size()) > kMaxClientRecords)
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != file.size())
        return false;
    ClientList read;
    read.passwordField = BlankField(kClientPasswordWidth);
    const int32_t count = ClientRecordCount(bytes.size());
    // An encoded blank record supplies the filler, since plain blanks would decode to other
    // characters.
    const QByteArray blank = EncodeClientRecord(0, QString(), read.passwordField);
    for (int32_t n = 0; n < count; ++n) {
        // Missing bytes of a short last record read as blanks.
        QByteArray record = bytes.mid(qsizetype(n) * kClientRecordSize, kClientRecordSize);
        // A record of 60 bytes takes the last 40 of the blank one; a full record takes nothing.
        record += blank.mid(record.size());
        QString name;
        DecodeClientText(record.mid(2, kClientNameWidth), name);
        // An empty name is kept too, so positions in the list still match the records.
        read.names.append(name.trimmed());
        if (n == 0)
            read.passwordField = record.mid(kPasswordOffset, kClientPasswordWidth);
    }
    list = std::move(read);
    return true;
}

bool WriteClientList(const QString& path, const ClientList& list)
{
    // This limit keeps i + 1 below within the 16-bit record number.
    if (list.names.size() > kMaxClientRecords)
        return false;
    QByteArray bytes;
    bytes.reserve(list.names.size() * kClientRecordSize);
    // Numbers come from the position in the list, so they stay consecutive after a name is
    // removed.
    for (qsizetype i = 0; i < list.names.size(); ++i)
        bytes += EncodeClientRecord(static_cast<int16_t>(i + 1), list.names[i], list.passwordField);
    return platform::SaveFile(path, bytes).ok;
}

bool Messages_CL(int16_t code)
{
    struct Box {
        QString title;
        QString text;
        platform::MsgIcon icon;
        bool question;
    };
    const QString cr(QChar(13));
    Box box;
    switch (code) {
    case 1:
        box = {QStringLiteral("... ΠΡΟΣΘΗΚΗ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ ΣΤΗ ΛΙΣΤΑ ..."),
               QStringLiteral("... Θέλετε να προστεθεί το Νέο Όνομα στη Λίστα ?? ...") + cr,
               platform::MsgIcon::Question, true};
        break;
    case 2:
        box = {kWarningTitle, QStringLiteral("!! ΔΕΝ έχετε δώσει το Password !!") + cr,
               platform::MsgIcon::Critical, false};
        break;
    case 3:
        box = {kWarningTitle, QStringLiteral("!! Το Password ΔΕΝ ισχύει !!") + cr,
               platform::MsgIcon::Critical, false};
        break;
    case 4:
        box = {QStringLiteral("... ΔΙΑΓΡΑΦΗ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ ΑΠΟ ΤΗ ΛΙΣΤΑ ..."),
               QStringLiteral("... Θέλετε να Διαγραφεί το < Φωτισμένο > Όνομα από τη Λίστα ?? ...")
                   + cr,
               platform::MsgIcon::Critical, true};
        break;
    case 5:
        box = {kWarningTitle,
               QStringLiteral("... ΔΕΝ μπορώ να διαγράψω τη μοναδική Καταχώρηση ...") + cr,
               platform::MsgIcon::Critical, false};
        break;
    case 6:
        box = {QStringLiteral("... ΠΡΟΣΘΗΚΗ ΔΙΟΡΘΩΜΕΝΟΥ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ ΣΤΗ ΛΙΣΤΑ ..."),
               QStringLiteral("... Θέλετε να Διορθωθεί το Όνομα στη Λίστα ?? ...") + cr,
               platform::MsgIcon::Question, true};
        break;
    case 7:
        // The text is built from Study.SelectedDesigner at this moment, so the caller sets it
        // before asking.
        box = {QStringLiteral("... ΕΠΙΛΟΓΗ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ ..."),
               QStringLiteral("... Μελετητής : ") + Study.SelectedDesigner + QStringLiteral(" ...")
                   + cr + QStringLiteral("... ΣΥΜΦΩΝΕΙΤΕ ??? ...") + cr,
               platform::MsgIcon::Question, true};
        break;
    case 8:
        box = {kWarningTitle,
               QStringLiteral("... ΔΕΝ μπορώ να αποθηκεύσω τη Λίστα Ονομάτων (CLIENTS.QUN) ...") + cr,
               platform::MsgIcon::Critical, false};
        break;
    case 9:
        box = {kWarningTitle,
               QStringLiteral("... ΔΕΝ μπορώ να διαβάσω τη Λίστα Ονομάτων (CLIENTS.QUN) ...") + cr,
               platform::MsgIcon::Critical, false};
        break;
    case 10:
        box = {kWarningTitle,
               QStringLiteral("... Η Λίστα Ονομάτων είναι γεμάτη : ΔΕΝ χωράει άλλο Όνομα ...") + cr,
               platform::MsgIcon::Critical, false};
        break;
    default:
        // An unknown code ends here without a beep, and Study.Answer keeps its earlier value.
        return false;
    }
    DoubleBeep();
    // A plain message returns false and leaves Study.Answer alone; only a question writes it.
    if (!box.question) {
        platform::ShowMessageBox(box.text, platform::MsgButtons::OK, box.icon, box.title);
        return false;
    }
    const bool yes = platform::ShowMessageBox(box.text, platform::MsgButtons::YesNo, box.icon,
                                              box.title, 2)
                     == platform::MsgAnswer::Yes;
    // Any reply other than Yes is stored as "NO".
    Study.Answer = yes ? QStringLiteral("YES") : QStringLiteral("NO");
    return yes;
}
