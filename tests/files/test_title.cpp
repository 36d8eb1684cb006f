// The study title: the title file beside a study (path, bytes, reading of the
// current and the older layout) and the title dialog driven through its entry,
// as the study windows open it.
#include "FileSizeLimit.h"
#include "SummerStudyFixture.h"
#include "files/FilesEntries.h"
#include "files/FrmThemaInd.h"
#include "shell/StudyTitleFile.h"
#include "shell/Entries.h"
#include "shell/StudyState.h"
#include "summer/FrmPsyDat.h"
#include "summer/SummerEntries.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

// ΨΥΞΗ in code page 1253.
const QString kPsyxi = QStringLiteral("ΨΥΞΗ");
// The same four letters as the bytes a title file holds. It is a macro because the compiler joins
// neighbouring string literals, which lets the tests build whole file contents such as "\""
// PSYXI_1253 "\"\r\n" without a conversion at run time.
#define PSYXI_1253 "\xD8\xD5\xCE\xC7"

} // namespace

// ------------------------------------------------------------ the title file

TEST(StudyTitleFile, PathFollowsTheSeasonAndNeverTheStudyFileItself)
{
    struct Case {
        const char* path;
        // A season flag counts as set when it is -1 as well as when it is 1; a comparison with
        // just one of the two values would miss rows of this table.
        int16_t isSummer, isWinter;
        const char* expected;
    };
    // An empty result means that there is no title file to read or write. Callers have to test for
    // it, because an empty path, the word of a cancelled dialog, a bare extension and a study
    // without a season all lead to it.
    const Case cases[] = {
        {"/st/ABC.AIR", -1, 0, "/st/ABC.TAS"},
        {"/st/ABC.WIR", 0, 1, "/st/ABC.TAW"},
        {"/st/ABC.WIR", 1, 0, "/st/ABC.TAS"},    // the season decides, not the extension
        {"/st/ABC.AIR", 1, 1, "/st/ABC.TAS"},    // summer is tested first
        {"/st/ABC.TAS", -1, 0, "/st/ABC.TAS"},   // a title file's path gives itself back
        {"/st/ABC.AIR", 0, 0, ""},               // no season: the study file is not a title file
        {"", -1, 0, ""},
        {"Escape", -1, 0, ""},                   // a cancelled file dialog
        {".AIR", -1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StudyTitleFilePath(QString::fromUtf8(c.path), c.isSummer, c.isWinter),
                  QString::fromUtf8(c.expected));
    }
}

// The flags are tested in a fixed order, so with watt and kcal both set the word is WATT.
// LoadUnitBtu counts only if MetricUnits fits: with 0 it gives BTU, with 1 it is passed over. When
// no flag holds, the word already in LoadUnitName comes back unchanged.
TEST(StudyTitleFile, UnitWordIsTheFirstFlagThatHolds)
{
    struct Case {
        const char* name;
        // A function lets each row set just the flags it is about and leave the others at their
        // defaults.
        std::function<void(StudyState&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"watt before kcal", [](StudyState& s) { s.LoadUnitWatt = -1; s.LoadUnitKcal = -1; }, "WATT"},
        {"Btu/h with degrees C", [](StudyState& s) { s.LoadUnitBtuh = -1; s.MetricUnits = 32; }, "BTUh"},
        {"Btu/h with degrees F", [](StudyState& s) { s.LoadUnitBtu = -1; s.MetricUnits = 0; }, "BTU"},
        {"Btu flag in a metric study", [](StudyState& s) { s.LoadUnitBtu = -1; s.MetricUnits = 1; }, "RT?"},
        {"no flag", [](StudyState&) {}, "RT?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LoadUnitWordFromFlags reads the state it is given, so a local one will do and the global
        // Study needs no reset here.
        StudyState s;
        s.LoadUnitName = QStringLiteral("RT?");   // what the word was before
        c.set(s);
        EXPECT_EQ(LoadUnitWordFromFlags(s), QString::fromUtf8(c.expected));
    }
}

// A title file is two records, the title and the unit word, each in double quotes and closed by a
// carriage return and a line feed.
TEST(StudyTitleFile, WritesTwoQuotedLinesInCodePage1253AndReadsThemBack)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("ABC.TAS"));
    ASSERT_TRUE(WriteStudyTitleFile(path, kPsyxi, QStringLiteral("KCAL")));
    // The bytes are compared before anything is read back. A mistake that writer and reader share,
    // such as both using UTF-8, would pass a mere round trip.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\"" PSYXI_1253 "\"\r\n\"KCAL\"\r\n"));

    const StudyTitleContents read = ReadStudyTitleFile(path);
    EXPECT_EQ(read.status, StudyTitleContents::Status::Ok);
    EXPECT_EQ(read.title, kPsyxi);
    EXPECT_EQ(read.unitWord, QStringLiteral("KCAL"));

    // A title that came from elsewhere with quotes and a line break still
    // gives a file that reads back as one title.
    ASSERT_TRUE(WriteStudyTitleFile(path, QStringLiteral("Κτίριο \"Β\"\r\nΌροφος 2"), QStringLiteral("RT")));
    // The quotes are dropped, and the carriage return and the line feed become one blank each,
    // hence the two blanks before Όροφος.
    EXPECT_EQ(ReadStudyTitleFile(path).title, QStringLiteral("Κτίριο Β  Όροφος 2"));
    EXPECT_EQ(ReadStudyTitleFile(path).unitWord, QStringLiteral("RT"));

    // A folder that is not there: refused, nothing half-written.
    EXPECT_FALSE(WriteStudyTitleFile(folder.file(QStringLiteral("gone/ABC.TAS")), kPsyxi,
                                     QStringLiteral("KCAL")));
}

// The number of complete records decides. Two give Ok or UnknownUnitWord, one gives OlderLayout
// with KCAL filled in, and none or more than two give Failed. The unit word is compared exactly,
// so "kcal", "BTUH" and "KCAL " are all unknown.
TEST(StudyTitleFile, ReadsTheOlderLayoutAsKcalAndRefusesBrokenFiles)
{
    using Status = StudyTitleContents::Status;
    struct Case {
        const char* name;
        const char* bytes;   // nullptr: no file
        // Failed comes with an empty title and unit word even where the first record was whole, as
        // in the row without the last line end, so a cut file hands on nothing. UnknownUnitWord
        // still gives both texts as they were read.
        Status status;
        const char* title;
        const char* unitWord;
    };
    const Case cases[] = {
        {"current layout", "\"" PSYXI_1253 "\"\r\n\"BTUh\"\r\n", Status::Ok, "ΨΥΞΗ", "BTUh"},
        {"empty title", "\"\"\r\n\"WATT\"\r\n", Status::Ok, "", "WATT"},
        {"older layout", "\"" PSYXI_1253 "\"\r\n", Status::OlderLayout, "ΨΥΞΗ", "KCAL"},
        // Every record is written with its line end: without it the file was cut.
        {"older layout without line end", "\"Old\"", Status::Failed, "", ""},
        {"current layout without line end", "\"T\"\r\n\"WATT\"", Status::Failed, "", ""},
        {"missing file", nullptr, Status::Failed, "", ""},
        {"empty file", "", Status::Failed, "", ""},
        {"unclosed quote", "\"Title\r\n\"KCAL\r\n", Status::Failed, "", ""},
        {"items beyond the two", "\"T\"\r\n\"KCAL\"\r\n\"X\"\r\n", Status::Failed, "", ""},
        // Each of the six unit words, exactly as written; any other word, the
        // empty one included, names no load unit.
        {"watts", "\"T\"\r\n\"WATT\"\r\n", Status::Ok, "T", "WATT"},
        {"kilowatts", "\"T\"\r\n\"KW\"\r\n", Status::Ok, "T", "KW"},
        {"tons", "\"T\"\r\n\"RT\"\r\n", Status::Ok, "T", "RT"},
        {"Btu/h with degrees F", "\"T\"\r\n\"BTU\"\r\n", Status::Ok, "T", "BTU"},
        {"empty unit word", "\"T\"\r\n\"\"\r\n", Status::UnknownUnitWord, "T", ""},
        {"unknown unit word", "\"" PSYXI_1253 "\"\r\n\"XYZ\"\r\n", Status::UnknownUnitWord, "ΨΥΞΗ", "XYZ"},
        {"small letters", "\"T\"\r\n\"kcal\"\r\n", Status::UnknownUnitWord, "T", "kcal"},
        {"BTUh in capitals", "\"T\"\r\n\"BTUH\"\r\n", Status::UnknownUnitWord, "T", "BTUH"},
        {"blank after the word", "\"T\"\r\n\"KCAL \"\r\n", Status::UnknownUnitWord, "T", "KCAL "},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QStringLiteral("T.TAS"));
        // The rows share one path. Without the removal the "missing file" row would find the cut
        // file of the row before it and fail for that file's reason.
        QFile::remove(path);
        if (c.bytes)
            WriteFileBytes(path, QByteArray(c.bytes));
        const StudyTitleContents read = ReadStudyTitleFile(path);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.title, QString::fromUtf8(c.title));
        EXPECT_EQ(read.unitWord, QString::fromUtf8(c.unitWord));
    }
}

// The upgrade adds the KCAL record that the older layout lacks. The file's date must not change
// with it, so that merely bringing a file up to date does not make the study look newly edited.
TEST(StudyTitleFile, UpgradingAnOlderFileKeepsItsDateAndTime)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("OLD.TAS"));
    WriteFileBytes(path, QByteArray("\"" PSYXI_1253 "\"\r\n"));
    // The stamp lies in the past, so the time of the rewrite cannot be mistaken for it, and on a
    // whole second, so a file system that keeps no fractions still gives back an equal value.
    const QDateTime stamp = QDateTime(QDate(2019, 4, 7), QTime(9, 30, 15));
    {
        // Qt sets the time only on an open file. The inner block closes it again before the
        // upgrade writes to the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // The title handed in is the one the file already holds, so the first record must come out
    // with the same bytes.
    ASSERT_TRUE(UpgradeStudyTitleFile(path, kPsyxi));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\"" PSYXI_1253 "\"\r\n\"KCAL\"\r\n"));
    EXPECT_EQ(QFileInfo(path).lastModified(), stamp);
}

// A write that fails for want of space must leave the previous file as it was. This holds for both
// ways of writing, the plain write over a current file and the upgrade of an older one. A writer
// that emptied the file first would lose the old title here.
TEST(StudyTitleFile, AFullDiskKeepsTheOldTitleFile)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("ABC.TAS"));
    const QByteArray older("\"" PSYXI_1253 "\"\r\n");
    ExpectFullDiskKeepsTheOldFile(path, QByteArray("\"OLD\"\r\n\"KCAL\"\r\n"),
                                  [&] { return WriteStudyTitleFile(path, kPsyxi, QStringLiteral("WATT")); });
    // The upgrade of a user's own older title file.
    ExpectFullDiskKeepsTheOldFile(path, older, [&] { return UpgradeStudyTitleFile(path, kPsyxi); });
}

// ------------------------------------------------------------ the dialog

class TitleDialogTest : public ::testing::Test {
protected:
    // The order counts: the table of entries is emptied first, since doing it later would wipe the
    // registration and the recorders. No study window is open in these tests, so a function that
    // notes the title stands in for the label of each.
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        RegisterFilesEntries();
        // The list keeps the titles and not which window they went to, but a second call for one
        // title would show as an extra item.
        for (StudyWindowEntries& window : Entries.StudyWindows)
            window.SetTitleLabel = [this](const QString& title) { labels.push_back(title); };
    }
    // The recorders hold a pointer to this fixture. Left in the global table they would outlive it
    // and write into a destroyed object.
    void TearDown() override { Entries = WindowEntries{}; }

    // Shows the dialog as the title buttons do and runs `step` on it.
    void ShowDialog(const std::function<void(FrmThemaInd&)>& step)
    {
        // The script has to exist before the entry is called. The dialog is modal, so the call
        // comes back only after it has closed, and the step must run while it is open.
        ModalScript script{[&](QDialog& dialog) {
            auto* form = qobject_cast<FrmThemaInd*>(&dialog);
            // On a failure ASSERT_NE leaves this lambda only: closedByOk keeps its former value
            // and the test goes on after the entry returns.
            ASSERT_NE(form, nullptr);
            step(*form);
            // Read here, while the form still exists. OK must both set the Accepted result and
            // hide the form; a closed or rejected dialog fails the first condition.
            closedByOk = form->result() == QDialog::Accepted && !form->isVisible();
        }};
        CallEntry(Entries.ShowTitleDialog);
        // A step still waiting means that the entry opened no dialog to run it on.
        EXPECT_TRUE(script.steps.empty());
    }

    // Puts `title` into the box in place of its text and clicks OK.
    void EnterTitle(const QString& title)
    {
        ShowDialog([&](FrmThemaInd& form) {
            form.Text1->setText(title);
            // A simulated click goes through the button itself, so a disabled or unconnected
            // button makes the test fail where a direct call of its handler would not.
            QTest::mouseClick(form.CmdOK, Qt::LeftButton);
        });
    }

    // Every title file in the folder.
    QStringList TitleFiles() const
    {
        // The names come without their folder and sorted. Both extensions are looked for, so a
        // title file written for the wrong season is found too.
        return QDir(folder.path()).entryList({QStringLiteral("*.TAS"), QStringLiteral("*.TAW")}, QDir::Files);
    }

    TestFolder folder;
    ScriptedMessages messages;   // no box is expected unless a test scripts one
    std::vector<QString> labels;
    // Set anew by each ShowDialog; false after the close box.
    bool closedByOk = false;
};

// OK compares the trimmed texts, case included. If they differ, the trimmed title is stored and
// the unit word is derived from the flags; with a study path and a season the title file is also
// written and FileName moves to it. If they are equal, StudyTitle keeps its old blanks, and
// FileName, the unit word and the disk stay as they were.
TEST_F(TitleDialogTest, OkKeepsTheTrimmedTitleAndWritesTheTitleFileOnlyWhenItChanged)
{
    struct Case {
        const char* name;
        int16_t isSummer, isWinter;
        const char* study;        // study file in the folder; "" none; "Escape" a cancelled dialog
        const char* before;       // StudyTitle before
        const char* typed;
        const char* title;        // StudyTitle after
        const char* fileName;     // FileName after (file names in the folder)
        const char* titleFile;    // title file written, "" none
        const char* bytes;        // its contents
        const char* unitWord;     // LoadUnitName after
        bool label;               // the study window's label was set
    };
    const Case cases[] = {
        {"summer study", -1, 0, "ABC.AIR", "Παλιός", "ΨΥΞΗ", "ΨΥΞΗ", "ABC.TAS", "ABC.TAS",
         "\"" PSYXI_1253 "\"\r\n\"KCAL\"\r\n", "KCAL", true},
        {"winter study", 0, 1, "ABC.WIR", "Παλιός", "ΨΥΞΗ", "ΨΥΞΗ", "ABC.TAW", "ABC.TAW",
         "\"" PSYXI_1253 "\"\r\n\"KCAL\"\r\n", "KCAL", true},
        {"title changed again", -1, 0, "ABC.TAS", "Παλιός", "ΨΥΞΗ", "ΨΥΞΗ", "ABC.TAS", "ABC.TAS",
         "\"" PSYXI_1253 "\"\r\n\"KCAL\"\r\n", "KCAL", true},
        {"blanks around the title", -1, 0, "ABC.AIR", "Παλιός", "   ΨΥΞΗ  ", "ΨΥΞΗ", "ABC.TAS",
         "ABC.TAS", "\"" PSYXI_1253 "\"\r\n\"KCAL\"\r\n", "KCAL", true},
        {"only the case changed", -1, 0, "ABC.AIR", "ψυξη", "ΨΥΞΗ", "ΨΥΞΗ", "ABC.TAS", "ABC.TAS",
         "\"" PSYXI_1253 "\"\r\n\"KCAL\"\r\n", "KCAL", true},
        {"cleared title", -1, 0, "ABC.AIR", "ΨΥΞΗ", "", "", "ABC.TAS", "ABC.TAS",
         "\"\"\r\n\"KCAL\"\r\n", "KCAL", true},
        {"same title with blanks", -1, 0, "ABC.AIR", " ΨΥΞΗ", "  ΨΥΞΗ ", " ΨΥΞΗ", "ABC.AIR", "", "",
         "WATT", true},
        {"no study file yet", -1, 0, "", "Παλιός", "ΨΥΞΗ", "ΨΥΞΗ", "", "", "", "KCAL", true},
        {"cancelled file dialog", -1, 0, "Escape", "Παλιός", "ΨΥΞΗ", "ΨΥΞΗ", "Escape", "", "", "KCAL",
         true},
        {"no season", 0, 0, "ABC.AIR", "Παλιός", "ΨΥΞΗ", "ΨΥΞΗ", "ABC.AIR", "", "", "KCAL", false},
    };
    // Only a name with a full stop is a file in the folder; "" and "Escape" pass through
    // unchanged. The starting and the expected FileName are built by the same rule.
    const auto inFolder = [this](const char* name) {
        const QString n = QString::fromUtf8(name);
        return n.contains(QLatin1Char('.')) ? folder.file(n) : n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStudyState();
        labels.clear();
        // The rows share one folder. A title file left by the row before would be counted in this
        // one, and its unit word would be carried over into the next write.
        for (const QString& f : TitleFiles())
            QFile::remove(folder.file(f));
        Study.IsSummer = c.isSummer;
        Study.IsWinter = c.isWinter;
        Study.LoadUnitKcal = -1;
        Study.MetricUnits = 1;
        // The word disagrees with the kcal flag set above. KCAL afterwards shows that it was
        // derived anew, WATT that an unchanged title left it alone.
        Study.LoadUnitName = QStringLiteral("WATT");
        Study.StudyTitle = QString::fromUtf8(c.before);
        Study.FileName = inFolder(c.study);
        // OK may move FileName to the title file, so the path of the study file is kept for the
        // check of its contents.
        const QString studyFile = Study.FileName;
        // The slash tells a real path from "" and "Escape", which must not become files. In the
        // row "title changed again" this puts STUDY into ABC.TAS itself; that is no valid title
        // record, so there is no unit word to keep and KCAL comes from the flags.
        if (studyFile.contains(QLatin1Char('/')))
            WriteFileBytes(studyFile, "STUDY");

        EnterTitle(QString::fromUtf8(c.typed));

        EXPECT_TRUE(closedByOk);
        EXPECT_EQ(Study.StudyTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(Study.FileName, inFolder(c.fileName));
        EXPECT_EQ(Study.LoadUnitName, QString::fromUtf8(c.unitWord));
        // It is -1 in every row, the unchanged title included: the flag tells that OK was pressed,
        // not that the title differs.
        EXPECT_EQ(Study.TitleJustEntered, -1);
        // The label gets the trimmed title, even in the row where StudyTitle keeps its leading
        // blank. It is set exactly once, or not at all when there is no season to choose a window
        // by.
        EXPECT_EQ(labels, c.label ? std::vector<QString>{Study.StudyTitle.trimmed()} : std::vector<QString>{});
        const QString titleFile = QString::fromUtf8(c.titleFile);
        EXPECT_EQ(TitleFiles(), titleFile.isEmpty() ? QStringList() : QStringList{titleFile});
        if (!titleFile.isEmpty()) {
            EXPECT_EQ(ReadFileBytes(folder.file(titleFile)), QByteArray(c.bytes));
        }
        // Writing the title must not touch the study file. A study path ending in .TAS is left
        // out, because there the title file replaces that very file.
        if (studyFile.contains(QLatin1Char('/')) && !studyFile.endsWith(QLatin1String(".TAS"))) {
            EXPECT_EQ(ReadFileBytes(studyFile), QByteArray("STUDY"));
        }
        // Taking "Escape" for a path and exchanging its last four characters would give Es.TAS.
        // That is a relative path in the working folder, where TitleFiles() does not look.
        EXPECT_FALSE(QFile::exists(QStringLiteral("Es.TAS")));
    }
}

// Trimming is for show only: the box has the title without its blanks while the state keeps them.
// What is typed reaches Study through OK alone. The unit word stays KCAL against the watt flag, so
// closing does not derive it anew either.
TEST_F(TitleDialogTest, ShowsTheTrimmedTitleAndTheCloseBoxChangesNothing)
{
    Study.IsSummer = -1;
    Study.LoadUnitWatt = -1;
    Study.LoadUnitName = QStringLiteral("KCAL");
    Study.StudyTitle = QStringLiteral("  Γραφεία Α  ");
    Study.FileName = folder.file(QStringLiteral("ABC.AIR"));
    ShowDialog([](FrmThemaInd& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("ΘΕΜΑ-ΤΙΤΛΟΣ ΑΝΕΞΑΡΤΗΤΗΣ ΨΥΧΡΟΜΕΤΡΙΚΗΣ ΜΕΛΕΤΗΣ"));
        EXPECT_EQ(form.CmdOK->text(), QStringLiteral("ΑΠΟΔΟΧΗ ΤΟΥ ΘΕΜΑΤΟΣ-ΤΙΤΛΟΥ"));
        EXPECT_EQ(form.Text1->text(), QStringLiteral("Γραφεία Α"));
        form.Text1->setText(kPsyxi);
        // QDialog treats close() as a rejection, just as when the user clicks the close box.
        form.close();
    });
    EXPECT_FALSE(closedByOk);
    EXPECT_EQ(Study.StudyTitle, QStringLiteral("  Γραφεία Α  "));
    EXPECT_EQ(Study.FileName, folder.file(QStringLiteral("ABC.AIR")));
    EXPECT_EQ(Study.LoadUnitName, QStringLiteral("KCAL"));
    EXPECT_EQ(Study.TitleJustEntered, 0);
    EXPECT_TRUE(labels.empty());
    EXPECT_TRUE(TitleFiles().isEmpty());
}

// A failed write does not undo the title. One box reports it, and then the dialog closes as
// accepted, with the title, the unit word and the label set as after a good write.
TEST_F(TitleDialogTest, TitleFileThatCannotBeWrittenIsReportedAndTheTitleKept)
{
    messages.answers = {MsgAnswer::OK};
    Study.IsWinter = 1;
    // This flag gives BTU only with a fitting MetricUnits, so the word expected below depends on
    // the value that the reset leaves there.
    Study.LoadUnitBtu = -1;
    // The folder "gone" is not created, so the title file in it cannot be opened for writing.
    const QString study = folder.file(QStringLiteral("gone/ABC.WIR"));
    Study.FileName = study;
    EnterTitle(kPsyxi);

    // The test has to stop here if no box was shown, since front() on an empty list is undefined.
    ASSERT_EQ(messages.shown.size(), 1u);
    const MessageRequest& box = messages.shown.front();
    EXPECT_EQ(box.title, QStringLiteral("...! ΠΡΟΣΟΧΗ !..."));
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    // The message must name the title file that failed, .TAW for winter, and not the study file
    // that FileName still holds.
    EXPECT_TRUE(box.text.contains(folder.file(QStringLiteral("gone/ABC.TAW"))));
    EXPECT_TRUE(closedByOk);
    EXPECT_EQ(Study.StudyTitle, kPsyxi);
    EXPECT_EQ(Study.LoadUnitName, QStringLiteral("BTU"));
    EXPECT_EQ(Study.TitleJustEntered, -1);
    EXPECT_EQ(labels, std::vector<QString>{kPsyxi});
}

// The title file holds the title as one quoted item on one line, in code
// page 1253: the box keeps out double quotes, line breaks and letters the code
// page has no place for, typed or pasted, and titles longer than the study
// index keeps.
TEST_F(TitleDialogTest, BoxKeepsOutWhatTheTitleFileCannotHold)
{
    // The season, the unit and the path are needed only at the end, when OK writes Q.TAS.
    Study.IsSummer = -1;
    Study.LoadUnitKcal = -1;
    Study.FileName = folder.file(QStringLiteral("Q.AIR"));
    ShowDialog([](FrmThemaInd& form) {
        form.Text1->clear();
        form.Text1->setFocus();
        QTest::keyClicks(form.Text1, QStringLiteral("A\"B"));
        EXPECT_EQ(form.Text1->text(), QStringLiteral("AB"));

        QGuiApplication::clipboard()->setText(QStringLiteral("\"Hall\" 2"));
        form.Text1->setCursorPosition(1);
        form.Text1->paste();
        EXPECT_EQ(form.Text1->text(), QStringLiteral("AHall 2B"));
        // The cursor stood at 1 and "Hall 2" adds six characters, so it ends at 7. Counting the
        // two dropped quotes as well would put it at 9.
        EXPECT_EQ(form.Text1->cursorPosition(), 7);

        form.Text1->setText(QString(130, QLatin1Char('x')));
        // The limit also holds for text set by the program: 130 characters are cut to the maximum
        // and not refused.
        EXPECT_EQ(form.Text1->text().size(), FrmThemaInd::kMaxTitleLength);
        form.Text1->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("Κτίριο \"Β\"\nΌροφος 2"));
        form.Text1->paste();
        // The line feed becomes a blank and is not dropped, so that the words on either side of it
        // stay apart.
        EXPECT_EQ(form.Text1->text(), QStringLiteral("Κτίριο Β Όροφος 2"));
        // Letters that code page 1253 has no place for, typed or pasted.
        TypeText(form.Text1, QStringLiteral(" Łódź"));
        QGuiApplication::clipboard()->setText(QStringLiteral(" ☃€"));
        form.Text1->paste();
        // Of " Łódź" only the blank and the d are left, for code page 1253 has no Ł, ó or ź. Of "
        // ☃€" the snowman goes and the euro sign stays, as the code page does have one.
        EXPECT_EQ(form.Text1->text(), QStringLiteral("Κτίριο Β Όροφος 2 d €"));
        form.CmdOK->click();
    });
    const StudyTitleContents read = ReadStudyTitleFile(folder.file(QStringLiteral("Q.TAS")));
    EXPECT_EQ(read.status, StudyTitleContents::Status::Ok);
    // Reading the file back shows that what the box let through survives the encoding; a letter
    // replaced on writing would make the two titles differ.
    EXPECT_EQ(read.title, Study.StudyTitle);
    EXPECT_EQ(read.unitWord, QStringLiteral("KCAL"));
}

// The summer window with its title button, as the program opens it.
class TitleDialogFromSummerWindow : public ::testing::Test {
protected:
    // The entries are registered and the study is filled in before the window is made, because its
    // label shows the study's title from the start and its button calls the title dialog through
    // the table.
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        RegisterSummerEntries();
        RegisterFilesEntries();
        UseSummerWindowStudy(QStringLiteral("Παλιός"));
        // With a handler that does nothing, a window that asks for the end of the program cannot
        // stop the test run.
        FrmPsyDat::SetProgramEndHandler([] {});
        window = std::make_unique<FrmPsyDat>();
        window->show();
        button = window->findChild<QPushButton*>(QStringLiteral("CmdThema"));
        // A failed ASSERT in SetUp skips the test body, so the tests may use the button without a
        // check. TearDown still runs, and by this point the window it closes exists.
        ASSERT_NE(button, nullptr);
    }
    // The window is closed and destroyed while the handler and the entries are still in place,
    // since closing may call on them; only then are both cleared.
    void TearDown() override
    {
        Study.SeasonChanging = -1;   // closing the test window ends nothing
        window->close();
        window.reset();
        FrmPsyDat::SetProgramEndHandler({});
        Entries = WindowEntries{};
    }

    TestFolder folder;
    std::unique_ptr<FrmPsyDat> window;
    QPushButton* button = nullptr;
};

// The summer window's title button opens the dialog, and the window's title
// label shows what was accepted.
TEST_F(TitleDialogFromSummerWindow, TitleButtonSetsTheWindowLabel)
{
    ScriptedMessages messages;
    Study.FileName = folder.file(QStringLiteral("ABC.AIR"));
    auto* label = window->findChild<QLabel*>(QStringLiteral("LblThema"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Παλιός"));

    ModalScript script{[](QDialog& dialog) {
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("CmdOK"));
        ASSERT_TRUE(box && ok);
        // The blanks check that the label, the state and the file all get the trimmed title.
        box->setText(QStringLiteral(" ΨΥΞΗ "));
        ok->click();
    }};
    // The click returns only when the dialog has closed, so the checks below see the finished
    // state. The script therefore has to be declared before it.
    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(script.shown, std::vector<QString>{QStringLiteral("FrmThemaInd")});
    EXPECT_EQ(label->text(), kPsyxi);
    EXPECT_EQ(Study.FileName, folder.file(QStringLiteral("ABC.TAS")));
    EXPECT_EQ(ReadStudyTitleFile(Study.FileName).title, kPsyxi);
}

// The title button also writes a snapshot of the study. A folder of the same name makes that write
// fail even for a user with full rights. The failure gives one box, answered with OK, and must not
// keep the dialog from opening; the script rejects it at once, as its appearance is all that
// counts.
TEST_F(TitleDialogFromSummerWindow, ASnapshotThatCannotBeWrittenIsReportedAndTheDialogStillOpens)
{
    // A folder in the place of the snapshot PSDATA.TMP.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("PSDATA.TMP")));
    ScriptedMessages messages{MsgAnswer::OK};
    ModalScript script{[](QDialog& dialog) { dialog.reject(); }};
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("Αρχεία Εργασίας")));
    EXPECT_EQ(script.shown, std::vector<QString>{QStringLiteral("FrmThemaInd")});
}

// When a valid title file already lies beside the study, only its title is replaced and its unit
// word is carried over. The flags would give WATT, but the file must still say KW, or it would
// name a unit other than the one the study was saved with.
TEST_F(TitleDialogTest, TitleChangeKeepsTheUnitWordTheStudyWasSavedWith)
{
    Study.IsSummer = 1;
    Study.LoadUnitWatt = -1;   // the window's unit changed since the save
    Study.StudyTitle = QStringLiteral("Παλιός");
    Study.FileName = folder.file(QStringLiteral("ABC.AIR"));
    // FileName points to ABC.AIR, so this file has to be found through the season's title path.
    WriteFileBytes(folder.file(QStringLiteral("ABC.TAS")), "\"Old\"\r\n\"KW\"\r\n");
    EnterTitle(kPsyxi);
    EXPECT_EQ(ReadFileBytes(folder.file(QStringLiteral("ABC.TAS"))), "\"" PSYXI_1253 "\"\r\n\"KW\"\r\n");
    EXPECT_EQ(Study.FileName, folder.file(QStringLiteral("ABC.TAS")));
}

TEST(FileWindows, TheTitleDialogOpensWholeAndCentredOnA1366By768Screen)
{
    TestFolder folder;
    ResetStudyState();
    // Made before the window, so that the small screen is already in place when the window is
    // sized and positioned.
    SmallScreen screen;
    FrmThemaInd window;
    window.show();
    ExpectWholeAndCentred(window, "FrmThemaInd");
    window.reject();
}
