// The study-title list and the own file dialog, shown offscreen through the
// dispatch of the open and save roads and operated as a user does.
#include "StudyTestSupport.h"
#include "files/FrmFileOS.h"
#include "files/FrmOpenSave.h"
#include "files/StudyFileDialogs.h"
#include "platform/CodePage1253.h"
#include "shell/StudyState.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

// Runs the study dialogs through ShowStudyFileDialog on a temporary study folder, with scripted
// answers for message boxes and the global Study set up afresh before each test. Open and Save set
// the request flag for their road and hand over one step per expected dialog; a step receives the
// dialog, checks its widgets and operates them, and a step left over fails the test. The outcome
// is read from Study.FileName, which holds the chosen path or the word Escape after a cancel, and
// from the files and messages left behind.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Study is global, so this has to come before the values below: tests change the season,
        // the dialog mode and the names in it, and those would otherwise reach the next test.
        ResetStudyState();
        // The count expected as "1,234" in the test with many studies depends on these separators.
        UseEnglishSeparators();
        Study.IsSummer = 1;
        Study.FilePattern = QStringLiteral("*.AIR");
        Study.StudyTitle = QStringLiteral("Τρέχουσα μελέτη");
        // The slash at the end lets the tests append a file name directly; code that compares with
        // a folder label, which has no such slash, adds one first.
        studies = folder.file(QStringLiteral("st/"));
        ASSERT_TRUE(QDir().mkpath(studies));
        // The dialogs take their starting folder from this file, a quoted path on a line of its
        // own. A test that needs another folder rewrites the file before it opens a dialog.
        WriteFileBytes(folder.file(QStringLiteral("~quon.psy")), "\"" + studies.toUtf8() + "\"\r\n");
    }

    // Makes a summer study: the .AIR file, whose content is a mere placeholder, and the .TAS file,
    // whose first line is the quoted title in code page 1253. The title is passed as UTF-8 and may
    // be empty. Both files are needed for a title to appear in the list.
    void MakeStudy(const QString& name, const QByteArray& title)
    {
        WriteFileBytes(studies + name + QStringLiteral(".AIR"), "study");
        WriteFileBytes(studies + name + QStringLiteral(".TAS"),
                       "\"" + platform::ToCp1253(QString::fromUtf8(title)) + "\"\r\n\"WATT\"\r\n");
    }

    // Runs the open road's dialog dispatch with the given steps.
    void Open(std::initializer_list<ModalScript::Step> steps)
    {
        ModalScript modal(steps);
        // The open road needs both the mode and the request. Only the request is cleared below;
        // setting the mode back to 0 is left to the dispatch, and some tests check that it
        // happens.
        Study.FileDialogOpenMode = -1;
        Study.OpenStudyRequest = -1;
        ShowStudyFileDialog();
        Study.OpenStudyRequest = 0;
        // A step still waiting here means that a dialog the test counted on was never shown.
        EXPECT_TRUE(modal.steps.empty());
    }

    // Runs the save road's dispatch. Unlike Open it leaves FileDialogOpenMode as it finds it, so a
    // test can start with a leftover value, and it does not touch DataNotSaved, which the test
    // sets itself to choose between a first and a second save.
    void Save(std::initializer_list<ModalScript::Step> steps)
    {
        ModalScript modal(steps);
        Study.SaveStudyRequest = -1;
        ShowStudyFileDialog();
        Study.SaveStudyRequest = 0;
        EXPECT_TRUE(modal.steps.empty());
    }

    TestFolder folder;
    ScriptedMessages messages;
    QString studies;
};

} // namespace

TEST_F(FileDialogTest, NoRequestShowsNothing)
{
    ModalScript modal;
    // Neither request flag has been set, so the dispatch has to return without a dialog.
    ShowStudyFileDialog();
    EXPECT_TRUE(modal.shown.empty());
}

TEST_F(FileDialogTest, TitleListShowsTheTitlesAndOpensTheSelectedStudy)
{
    MakeStudy(QStringLiteral("A"), "Γραφεία");
    MakeStudy(QStringLiteral("B"), "Κατάστημα");
    MakeStudy(QStringLiteral("C"), "");
    QFile b(studies + QStringLiteral("B.AIR"));
    // setFileTime works only on an open file. Nothing is written through it, so the time set here
    // stays.
    ASSERT_TRUE(b.open(QIODevice::ReadWrite));
    // Day and month differ so that their order shows. The labels give day, month and hour without
    // a leading zero but pad minutes and seconds: 5/3/2024 and 9:05:00.
    ASSERT_TRUE(b.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 0)), QFileDevice::FileModificationTime));
    b.close();

    Open({[&](QDialog& d) {
        // A cast to a reference throws std::bad_cast when the dialog is of another class, so this
        // line also checks which dialog the dispatch has shown.
        auto& list = dynamic_cast<FrmOpenSave&>(d);
        // An ASSERT inside a step returns from the lambda only; the test itself goes on after
        // Open.
        ASSERT_EQ(list.LstStudies->count(), 3);
        EXPECT_EQ(list.LstStudies->item(0)->text(), QStringLiteral("Γραφεία"));
        // A study with an empty title keeps its row, so rows and studies still correspond.
        EXPECT_EQ(list.LstStudies->item(2)->text(), QString());
        EXPECT_EQ(list.LblNumber->text(), QStringLiteral("3"));
        EXPECT_EQ(list.LblFilePath->text(), studies);
        list.CmdOpenSave->click();   // nothing selected: nothing happens
        EXPECT_TRUE(list.isVisible());
        list.LstStudies->setCurrentRow(1);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Κατάστημα"));
        EXPECT_EQ(list.LblFileName->text(), QStringLiteral("B.AIR"));
        EXPECT_EQ(list.LblFileDate->text(), QStringLiteral(" < 5/3/2024 > "));
        EXPECT_EQ(list.LblFileTime->text(), QStringLiteral(" < 9:05:00 > "));
        list.CmdOpenSave->click();
    }});
    EXPECT_EQ(Study.FileName, studies + QStringLiteral("B.AIR"));
    EXPECT_EQ(Study.StudyTitle, QStringLiteral("Τρέχουσα μελέτη"));   // read by the open road, not here
    // The index holds one record of 526 bytes per study and lies beside the study folder, not in
    // it.
    EXPECT_EQ(ReadFileBytes(folder.file(QStringLiteral("Studies.std"))).size(), 3 * 526);
}

TEST_F(FileDialogTest, AnIndexThatCannotBeRewrittenIsReportedAndNeverShown)
{
    MakeStudy(QStringLiteral("A"), "Γραφεία");
    MakeStudy(QStringLiteral("B"), "Κατάστημα");
    // This first run only serves to write an index for two studies, which the study added below
    // makes out of date.
    Open({[](QDialog& d) { d.reject(); }});
    const QByteArray stale = ReadFileBytes(folder.file(QStringLiteral("Studies.std")));
    ASSERT_EQ(stale.size(), 2 * 526);
    // A study that sorts first: every title of the old index now stands one
    // place too high.
    MakeStudy(QStringLiteral("0"), "Νέα μελέτη");

    // The disk fills up: the index cannot be rewritten.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A write past the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, and the dialog can report it.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // 600 bytes leave room for one record of 526 but not for the three that are needed, 1578. Only
    // the soft limit is lowered, so the process may raise it again without special rights.
    limited.rlim_cur = 600;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    messages.answers = {MsgAnswer::OK};
    Open({[&](QDialog& d) {
        // The limit holds for every file the process writes, so it is lifted as soon as the dialog
        // is up.
        setrlimit(RLIMIT_FSIZE, &saved);
        auto& list = dynamic_cast<FrmOpenSave&>(d);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("ΔΕΝ ήταν δυνατή η εγγραφή του Ευρετηρίου")));
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Το αρχείο είναι πολύ μεγάλο")));
        ASSERT_EQ(list.LstStudies->count(), 3);
        // In the old index the first title is that of study A. Finding the new title here shows
        // that the rows come from the folder as it is now.
        EXPECT_EQ(list.LstStudies->item(0)->text(), QStringLiteral("Νέα μελέτη"));
        EXPECT_EQ(list.LstStudies->item(1)->text(), QStringLiteral("Γραφεία"));
        list.LstStudies->setCurrentRow(0);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Νέα μελέτη"));
        EXPECT_EQ(list.LblFileName->text(), QStringLiteral("0.AIR"));
        list.CmdOpenSave->click();
    }});
    // Repeated for the case that the step above never ran; the limit must not reach later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(Study.FileName, studies + QStringLiteral("0.AIR"));
    // The failed rewrite leaves the old index as it was, byte for byte, and not cut off at the
    // limit.
    EXPECT_EQ(ReadFileBytes(folder.file(QStringLiteral("Studies.std"))), stale);
}

// A name or a folder path of any length never widens a dialog past the
// screen: on a screen of 1366 × 768, a study saved under a 246-letter name,
// picked in the title list, and a folder two long names deep in the own
// dialog leave the dialog as wide as it opened, whole on the screen, with
// every button in it. The labels still hold the whole name.
TEST_F(FileDialogTest, ALongNameNeverWidensTheDialogsPastTheScreen)
{
    SmallScreen screen;
    const auto expectWholeWithButtons = [](QDialog& d, const QList<QPushButton*>& buttons) {
        // A new text in a label changes the layout only when its events are handled, so they are
        // processed before anything is measured.
        QCoreApplication::processEvents();
        const QRect shown = d.frameGeometry();
        EXPECT_TRUE(SmallScreen::kArea.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width();
        for (QPushButton* button : buttons) {
            EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
            // A button can count as visible and still lie outside the dialog's area, so its
            // rectangle is checked as well, mapped to the dialog's coordinates.
            EXPECT_TRUE(d.rect().contains(QRect(button->mapTo(&d, QPoint()), button->size())))
                << button->objectName().toStdString();
        }
    };
    // With ".AIR" the name takes 250 bytes, just under the 255 that common Linux file systems
    // allow.
    const QString longName(246, u'a');
    MakeStudy(longName, "Μελέτη με μακρύ όνομα");
    MakeStudy(QStringLiteral("B"), "Κατάστημα");
    Open({[&](QDialog& d) {
        auto& list = dynamic_cast<FrmOpenSave&>(d);
        const int opened = d.width();
        ASSERT_EQ(list.LstStudies->item(0)->text(), QStringLiteral("Μελέτη με μακρύ όνομα"));
        // The list receives mouse events through its viewport, and visualItemRect gives
        // coordinates in that viewport. A real click selects the row as a user would.
        QTest::mouseClick(list.LstStudies->viewport(), Qt::LeftButton, {},
                          list.LstStudies->visualItemRect(list.LstStudies->item(0)).center());
        ASSERT_EQ(list.SelectedRow(), 0);
        EXPECT_EQ(list.LblFileName->text(), longName + QStringLiteral(".AIR"));
        expectWholeWithButtons(d, {list.CmdOpenSave, list.CmdClassic});
        EXPECT_EQ(d.width(), opened);
        d.grab().save(ScreenshotFolder() + QStringLiteral("/FrmOpenSave-long-name.png"));
        list.CmdOpenSave->click();
    }});
    EXPECT_EQ(Study.FileName, studies + longName + QStringLiteral(".AIR"));

    // Each folder name stays below the limit of 255 bytes, while together they make a path far
    // wider than the screen.
    const QString deep = studies + QString(240, u'b') + QLatin1Char('/') + QString(240, u'c') + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(deep));
    WriteFileBytes(folder.file(QStringLiteral("~quon.psy")), "\"" + deep.toUtf8() + "\"\r\n");
    Study.FileName.clear();
    // The open road always begins with the title list; its CmdClassic button leads on to the own
    // dialog, so reaching that one takes two steps.
    Open({[](QDialog& d) { dynamic_cast<FrmOpenSave&>(d).CmdClassic->click(); },
          [&](QDialog& d) {
              auto& own = dynamic_cast<FrmFileOS&>(d);
              EXPECT_EQ(own.LblPathName->text() + QLatin1Char('/'), deep);
              expectWholeWithButtons(d, {own.CmdOK, own.CmdExit, own.CmdClassic, own.CmdPrePath});
              d.grab().save(ScreenshotFolder() + QStringLiteral("/FrmFileOS-long-path.png"));
              own.CmdExit->click();
          }});
}

TEST_F(FileDialogTest, EscapeOrTheCloseBoxLeaveEscape)
{
    MakeStudy(QStringLiteral("A"), "Γραφεία");
    Open({[](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }});
    EXPECT_EQ(Study.FileName, QStringLiteral("Escape"));
    // Cleared so that the second cancel has to write the word itself and the check cannot pass on
    // the first one's result.
    Study.FileName.clear();
    Open({[](QDialog& d) { d.close(); }});
    EXPECT_EQ(Study.FileName, QStringLiteral("Escape"));
}

TEST_F(FileDialogTest, ManyStudiesAreCountedWithThousandsSeparators)
{
    // Names run from S0000 to S1233. None of these studies has a title file, yet each must be
    // listed and counted.
    for (int i = 0; i < 1234; ++i)
        WriteFileBytes(studies + QStringLiteral("S%1.AIR").arg(i, 4, 10, QLatin1Char('0')), "x");
    Open({[](QDialog& d) {
        auto& list = dynamic_cast<FrmOpenSave&>(d);
        EXPECT_EQ(list.LstStudies->count(), 1234);
        EXPECT_EQ(list.LblNumber->text(), QStringLiteral("1,234"));
        d.reject();
    }});
}

TEST_F(FileDialogTest, OpenRoadSwitchesBetweenTheDialogsAndNeverAsksToOverwrite)
{
    MakeStudy(QStringLiteral("A"), "Γραφεία");
    MakeStudy(QStringLiteral("B"), "Κατάστημα");
    Open({
        [](QDialog& d) { dynamic_cast<FrmOpenSave&>(d).CmdClassic->click(); },
        [&](QDialog& d) {
            auto& own = dynamic_cast<FrmFileOS&>(d);
            EXPECT_EQ(own.windowTitle(), QString());
            EXPECT_EQ(own.Label5->text(), QStringLiteral("Προέκταση Αρχείων :"));
            EXPECT_EQ(own.TxtFileName->text(), QString());
            EXPECT_EQ(own.LblPathName->text() + QLatin1Char('/'), studies);
            ASSERT_EQ(own.FilList->count(), 2);
            own.FilList->setCurrentRow(1);   // the title of the picked study is previewed
            EXPECT_EQ(own.TxtFileName->text(), QStringLiteral("B.AIR"));
            EXPECT_EQ(own.LblThema->text(), QStringLiteral("Κατάστημα"));
            own.CmdClassic->click();
        },
        [](QDialog& d) { dynamic_cast<FrmOpenSave&>(d).CmdClassic->click(); },
        [&](QDialog& d) {
            auto& own = dynamic_cast<FrmFileOS&>(d);
            // The mode has to survive the way back and forth between the dialogs. At 0 the own
            // dialog would be in its save mode and would ask before taking the existing A.AIR.
            EXPECT_EQ(Study.FileDialogOpenMode, -1);
            own.FilList->setCurrentRow(0);
            own.CmdOK->click();   // an existing file, and no question
        },
    });
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Study.FileName, studies + QStringLiteral("A.AIR"));
    EXPECT_EQ(Study.FileDialogOpenMode, 0);
}

TEST_F(FileDialogTest, SaveModeProposesTheStudyNameAndAddsTheExtension)
{
    Study.DataNotSaved = -1;
    // The name proposed is this path without its folder and extension, so OLD. The folder
    // /elsewhere is not taken over: the dialog stands in the study folder, as the path accepted at
    // the end shows.
    Study.FileName = QStringLiteral("/elsewhere/OLD.TAS");   // the path left by a title entry
    Save({[&](QDialog& d) {
        auto& own = dynamic_cast<FrmFileOS&>(d);
        EXPECT_EQ(own.windowTitle(), QStringLiteral("Δημιουργία Αρχείου"));
        EXPECT_EQ(own.Label5->text(), QStringLiteral("Όνομα Αρχείου :"));
        EXPECT_EQ(own.TxtFileName->text(), QStringLiteral("OLD"));
        EXPECT_EQ(own.LblThema->text(), QStringLiteral("Τρέχουσα μελέτη"));
        own.CmdClassic->click();   // refused in save mode
        EXPECT_TRUE(own.isVisible());
        own.TxtFileName->selectAll();
        QTest::keyClicks(own.TxtFileName, QStringLiteral("NEW/1.x*"));   // the filter drops / *
        EXPECT_EQ(own.TxtFileName->text(), QStringLiteral("NEW1.x"));
        own.CmdOK->click();
    }});
    // The name's own ".x" does not count as the study's extension, so .AIR is added after it.
    EXPECT_EQ(Study.FileName, studies + QStringLiteral("NEW1.x.AIR"));
    // StudyName still holds the proposal, not the name typed over it.
    EXPECT_EQ(Study.StudyName, QStringLiteral("OLD"));
    EXPECT_EQ(Study.DataNotSaved, -1);   // cleared only by a save that succeeds
    EXPECT_EQ(Study.FileDialogOpenMode, 0);
}

TEST_F(FileDialogTest, OverwriteQuestionRefusedKeepsTheDialogAndDeletesNothing)
{
    MakeStudy(QStringLiteral("A"), "Γραφεία");
    WriteFileBytes(studies + QStringLiteral("A.SWL"), "companion");
    Study.DataNotSaved = -1;
    // The first click on CmdOK meets No and the second meets Yes, so one dialog shows both
    // outcomes.
    messages.answers = {MsgAnswer::No, MsgAnswer::Yes};
    Save({[&](QDialog& d) {
        auto& own = dynamic_cast<FrmFileOS&>(d);
        own.TxtFileName->setText(QStringLiteral("A"));
        own.CmdOK->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(own.isVisible());
        // ErrorCode tells the two outcomes apart: 0 after the refusal, 10 once the replacement is
        // agreed. StudyName and FileName already hold the new name while the dialog is still open.
        EXPECT_EQ(Study.ErrorCode, 0);
        EXPECT_EQ(Study.StudyName, QStringLiteral("A"));
        EXPECT_EQ(Study.FileName, studies + QStringLiteral("A.AIR"));
        own.CmdOK->click();
    }});
    ASSERT_EQ(messages.shown.size(), 2u);
    const MessageRequest& box = messages.shown[0];
    EXPECT_EQ(box.title, QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! "));
    EXPECT_EQ(box.text, QStringLiteral("!! Το Αρχείο αυτό, υπάρχει ήδη !!\r  Θέλετε να το αντικαταστήσω ?"));
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    // The second button is No, so pressing Enter without reading does not agree to the
    // replacement.
    EXPECT_EQ(box.defaultButton, 2);
    // Read after the second question, so the beeps of both are counted together.
    EXPECT_EQ(platform::BeepCount(), 8);
    EXPECT_EQ(Study.ErrorCode, 10);
    EXPECT_EQ(Study.FileName, studies + QStringLiteral("A.AIR"));
    // The save replaces the study and its companions once it has succeeded.
    EXPECT_TRUE(QFile::exists(studies + QStringLiteral("A.AIR")));
    EXPECT_TRUE(QFile::exists(studies + QStringLiteral("A.SWL")));
}

TEST_F(FileDialogTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    Study.DataNotSaved = -1;
    struct Case {
        const char* name;
        bool message;   // false: only the focus goes back to the box
    };
    // The first four hold a separator or a wildcard and are refused with a message; a backslash or
    // a question mark would be legal in a Linux file name, but the dialog takes neither. The bare
    // pattern, in either case of letters, and an empty or blank box count as no name given.
    const Case cases[] = {{"../evil", true}, {"a/b", true}, {"sub\\x", true}, {"x?y", true},
                          {"*.AIR", false},  {"*.air", false}, {"   ", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        messages.answers = {MsgAnswer::OK};
        Study.FileName.clear();
        Save({[&](QDialog& d) {
            auto& own = dynamic_cast<FrmFileOS&>(d);
            // setText does not pass through the key filter, so it is the check behind CmdOK that
            // has to refuse these names.
            own.TxtFileName->setText(QString::fromUtf8(c.name));   // set as a drop would
            own.CmdOK->click();
            EXPECT_TRUE(own.isVisible());
            // The refused name leaves the dialog open, so the step has to cancel it; that is where
            // the word Escape checked below comes from.
            own.CmdExit->click();
        }});
        EXPECT_EQ(messages.shown.size(), c.message ? 1u : 0u);
        EXPECT_EQ(Study.FileName, QStringLiteral("Escape"));
    }
    // The cases without a message have not used up their scripted answer.
    messages.answers.clear();
    // The folder searched is the parent of the study folder, where "../evil" would have landed.
    EXPECT_TRUE(QDir(folder.path()).entryList({"evil*"}).isEmpty());
}

// A name ending in a full stop would be saved with the extension after it
// ("abc." as "abc..AIR", which no dialog opens again); a name beginning with
// one makes a hidden file that neither list shows. Both are refused with the
// dialog's message in a save, first or second; an open takes a hidden study
// by its name.
TEST_F(FileDialogTest, FullStopsAtTheEndsOfANameAreRefusedInASave)
{
    struct Case {
        const char* name;
        int16_t dataNotSaved;   // -1: the first save, 0: a second one
        const char* says;
    };
    const Case cases[] = {{"abc.", -1, "δεν τελειώνει σε τελεία"},
                          {"Κτίριο.", 0, "δεν τελειώνει σε τελεία"},
                          {".Κτίριο", -1, "κρυφό"},
                          {".Κτίριο", 0, "κρυφό"},
                          // Blanks around the full stop change nothing.
                          {"abc. ", -1, "δεν τελειώνει σε τελεία"},
                          {"Κτίριο.  ", 0, "δεν τελειώνει σε τελεία"},
                          {" .abc", -1, "κρυφό"},
                          {"  .Κτίριο", 0, "κρυφό"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        messages.answers = {MsgAnswer::OK};
        Study.DataNotSaved = c.dataNotSaved;
        Save({[&](QDialog& d) {
            auto& own = dynamic_cast<FrmFileOS&>(d);
            own.TxtFileName->setFocus();
            own.TxtFileName->selectAll();
            TypeText(own.TxtFileName, QString::fromUtf8(c.name));
            // Makes sure that the key filter let the whole name through, so that the refusal comes
            // from CmdOK and not from a changed text.
            ASSERT_EQ(own.TxtFileName->text(), QString::fromUtf8(c.name));
            own.CmdOK->click();
            EXPECT_TRUE(own.isVisible());
            own.CmdExit->click();
        }});
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("... Το Όνομα Αρχείου δεν είναι αποδεκτό ...")));
        EXPECT_TRUE(messages.shown[0].text.contains(QString::fromUtf8(c.says)));
        EXPECT_EQ(Study.FileName, QStringLiteral("Escape"));
    }
    // Hidden entries are asked for explicitly, since a name beginning with a full stop would
    // otherwise go unnoticed in this listing.
    EXPECT_EQ(QDir(studies).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // A hidden study saved so before can still be opened by its name, with
    // blanks before it too.
    WriteFileBytes(studies + QStringLiteral(".Κτίριο.AIR"), "study");
    // Written straight to disk, because a save through the dialog refuses both names.
    WriteFileBytes(studies + QStringLiteral(" .abc.AIR"), "study");
    for (const QString& name : {QStringLiteral(".Κτίριο"), QStringLiteral(" .abc")}) {
        SCOPED_TRACE(name.toStdString());
        messages.shown.clear();
        messages.answers.clear();
        Open({[](QDialog& d) { dynamic_cast<FrmOpenSave&>(d).CmdClassic->click(); },
              [&](QDialog& d) {
                  auto& own = dynamic_cast<FrmFileOS&>(d);
                  own.TxtFileName->setText(name);
                  own.CmdOK->click();
              }});
        EXPECT_TRUE(messages.shown.empty());
        // The blank before ".abc" has to stay in the path. If an open trimmed the name, it would
        // point to a file that does not exist.
        EXPECT_EQ(Study.FileName, studies + name + QStringLiteral(".AIR"));
    }
}

// A study and its title file are written as a pair: the overwrite question
// comes whenever anything lies under either name, a title file left alone
// without its study included; a title file of the other season is not part
// of the pair. An answer No keeps the dialog open and every file as it was.
TEST_F(FileDialogTest, ATitleFileWithoutItsStudyIsAskedAbout)
{
    struct Case {
        const char* name;
        // The season chooses the pair: .AIR with .TAS in summer, .WIR with .TAW in winter.
        int16_t isSummer, isWinter;
        std::vector<const char*> files;   // in the study folder before the save
        bool asked;
    };
    const Case cases[] = {
        {"summer title file alone", 1, 0, {"E2.TAS"}, true},
        {"winter title file alone", 0, 1, {"E2.TAW"}, true},
        {"title file in lower case letters", 1, 0, {"E2.tas"}, false},   // another file on Linux
        {"study alone", 1, 0, {"E2.AIR"}, true},
        {"the pair", 0, 1, {"E2.WIR", "E2.TAW"}, true},
        {"title file of the other season", 1, 0, {"E2.TAW"}, false},
        {"study of the other season", 0, 1, {"E2.AIR", "E2.TAS"}, false},
        {"a companion only", 1, 0, {"E2.SWL"}, false},
        {"nothing", 1, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the case before would count as an existing study and change the answer.
        for (const QString& f : QDir(studies).entryList(QDir::Files))
            QFile::remove(studies + f);
        for (const char* f : c.files)
            WriteFileBytes(studies + QString::fromLatin1(f), QByteArray("\"Old\"\r\n\"WATT\"\r\n"));
        Study.IsSummer = c.isSummer;
        Study.IsWinter = c.isWinter;
        Study.DataNotSaved = -1;
        Study.FileName.clear();
        messages.shown.clear();
        // An answer is ready in every case, so an unexpected question shows up as a wrong count;
        // what is left over is cleared at the end of the loop.
        messages.answers = {MsgAnswer::No};
        bool stayedOpen = false;
        Save({[&](QDialog& d) {
            auto& own = dynamic_cast<FrmFileOS&>(d);
            own.TxtFileName->setText(QStringLiteral("E2"));
            own.CmdOK->click();
            // After No the dialog is still there and has to be cancelled, which leaves Escape.
            // Without a question CmdOK has already closed it and the path stands in FileName.
            stayedOpen = own.isVisible();
            if (stayedOpen)
                own.CmdExit->click();
        }});
        const QString study = studies + (c.isSummer ? QStringLiteral("E2.AIR") : QStringLiteral("E2.WIR"));
        EXPECT_EQ(messages.shown.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(stayedOpen, c.asked);
        EXPECT_EQ(Study.FileName, c.asked ? QStringLiteral("Escape") : study);
        // Holds for every case, asked or not: the dialog only chooses a name and changes no file.
        for (const char* f : c.files)
            EXPECT_EQ(ReadFileBytes(studies + QString::fromLatin1(f)), "\"Old\"\r\n\"WATT\"\r\n") << f;
        messages.answers.clear();
    }

    // The open road asks nothing, whatever lies there.
    Study.IsSummer = 1;
    Study.IsWinter = 0;
    WriteFileBytes(studies + QStringLiteral("E2.TAS"), "\"Old\"\r\n\"WATT\"\r\n");
    messages.shown.clear();
    messages.answers.clear();
    Open({[](QDialog& d) { dynamic_cast<FrmOpenSave&>(d).CmdClassic->click(); },
          [&](QDialog& d) {
              auto& own = dynamic_cast<FrmFileOS&>(d);
              own.TxtFileName->setText(QStringLiteral("E2"));
              own.CmdOK->click();
          }});
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Study.FileName, studies + QStringLiteral("E2.AIR"));
}

// The overwrite question comes whenever something lies under the name, also
// where the file list shows nothing (a link to a file that is gone, a FIFO).
TEST_F(FileDialogTest, AFileTheListDoesNotShowIsStillAskedAbout)
{
    // The link's target is never created. QFile::exists follows links and returns false for such a
    // one, so that test alone would not bring up the question.
    ASSERT_TRUE(QFile::link(studies + QStringLiteral("gone"), studies + QStringLiteral("Σύνδεσμος.AIR")));
    // Opening a FIFO normally blocks until its other end is opened too, so the dialog has to
    // notice it without opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(studies + QStringLiteral("Ροή.AIR")).constData(), 0600), 0);
    for (const QString& name : {QStringLiteral("Σύνδεσμος"), QStringLiteral("Ροή")}) {
        SCOPED_TRACE(name.toStdString());
        messages.shown.clear();
        messages.answers = {MsgAnswer::No};
        Study.DataNotSaved = -1;
        Save({[&](QDialog& d) {
            auto& own = dynamic_cast<FrmFileOS&>(d);
            // Confirms the premise: the list gives the user no hint that the name is taken.
            EXPECT_TRUE(own.FilList->findItems(name, Qt::MatchStartsWith).isEmpty());
            own.TxtFileName->setText(name);
            own.CmdOK->click();
            EXPECT_TRUE(own.isVisible());
            own.CmdExit->click();
        }});
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! "));
        EXPECT_EQ(Study.FileName, QStringLiteral("Escape"));
    }
}

TEST_F(FileDialogTest, PastedNamesKeepOnlyWhatTheFilterPasses)
{
    Study.DataNotSaved = -1;
    Save({[&](QDialog& d) {
        auto& own = dynamic_cast<FrmFileOS&>(d);
        QApplication::clipboard()->setText(QStringLiteral("../../tmp/ΚΤΙΡΙΟ:1"));
        own.TxtFileName->setFocus();
        own.TxtFileName->clear();
        QTest::keyClick(own.TxtFileName, Qt::Key_V, Qt::ControlModifier);
        // The slashes go, and a full stop that would follow another is dropped, so "../../"
        // shrinks to a single one. The colon passes.
        EXPECT_EQ(own.TxtFileName->text(), QStringLiteral(".tmpΚΤΙΡΙΟ:1"));
        // The pasted text begins with a full stop, which a save refuses, so the name is set again
        // without it before Enter.
        own.TxtFileName->setText(QStringLiteral("tmpΚΤΙΡΙΟ:1"));
        QTest::keyClick(own.TxtFileName, Qt::Key_Return);   // Enter accepts the name
    }});
    EXPECT_EQ(Study.FileName, studies + QStringLiteral("tmpΚΤΙΡΙΟ:1.AIR"));
}

TEST_F(FileDialogTest, AGreekNameIsTypedAsItIs)
{
    Study.DataNotSaved = -1;
    Save({[&](QDialog& d) {
        auto& own = dynamic_cast<FrmFileOS&>(d);
        own.TxtFileName->setFocus();
        own.TxtFileName->clear();
        TypeText(own.TxtFileName, QStringLiteral("Κτίριο.1"));
        EXPECT_EQ(own.TxtFileName->text(), QStringLiteral("Κτίριο.1"));
        // Only separators, wildcards, control characters and ".." stay out.
        own.TxtFileName->clear();
        // The slash, both wildcards, the backslash and the control character 7 are dropped, and of
        // the two full stops only the first stays.
        TypeText(own.TxtFileName, QStringLiteral("ωραίο/μέρος*?\\..ψ") + QChar(7));
        EXPECT_EQ(own.TxtFileName->text(), QStringLiteral("ωραίομέρος.ψ"));
        own.TxtFileName->setText(QStringLiteral("Κτίριο.1"));
        own.CmdOK->click();
    }});
    EXPECT_EQ(Study.FileName, studies + QStringLiteral("Κτίριο.1.AIR"));
}

TEST_F(FileDialogTest, FoldersMoveUpDownAndToTheDefault)
{
    // A full stop in the folder's name must not be taken for the start of the file's extension;
    // the last step saves into this folder.
    ASSERT_TRUE(QDir().mkpath(studies + QStringLiteral("st.2")));
    ASSERT_TRUE(QDir().mkpath(studies + QStringLiteral("AIR")));
    Study.DataNotSaved = -1;
    Save({[&](QDialog& d) {
        auto& own = dynamic_cast<FrmFileOS&>(d);
        const QString root = own.DirPath();
        EXPECT_EQ(root + QLatin1Char('/'), studies);
        own.CmdPrePath->click();
        // The section from 0 to -2 drops the last part of the path, which gives the parent of the
        // study folder.
        EXPECT_EQ(own.DirPath(), folder.file(QStringLiteral("st")).section(u'/', 0, -2));
        own.Cmd_DefaultPath->click();
        // The default folder is AIR below the starting folder, although the dialog stands one
        // level higher at this moment.
        EXPECT_EQ(own.DirPath(), root + QStringLiteral("/AIR"));
        ASSERT_TRUE(own.SetDirPath(QStringLiteral("/")));
        // The root has no parent, so the button leaves the folder as it is.
        own.CmdPrePath->click();
        EXPECT_EQ(own.DirPath(), QStringLiteral("/"));
        // A folder that does not exist is refused with false, and the dialog stays where it was.
        EXPECT_FALSE(own.SetDirPath(folder.file(QStringLiteral("missing"))));
        EXPECT_EQ(own.DirPath(), QStringLiteral("/"));
        EXPECT_EQ(own.DrvList->currentText(), QStringLiteral("/"));
        ASSERT_TRUE(own.SetDirPath(studies + QStringLiteral("st.2")));
        own.TxtFileName->setText(QStringLiteral("ABC"));
        own.CmdOK->click();
    }});
    // The extension is added though the folder holds a full stop: the dialog
    // names the very file the save writes.
    EXPECT_EQ(Study.FileName, studies + QStringLiteral("st.2/ABC.AIR"));
    EXPECT_EQ(FrmFileOS::Drives().front(), QStringLiteral("/"));
}

TEST_F(FileDialogTest, CancelAndTheCloseBoxLeaveEscapeInBothModes)
{
    for (int16_t unsaved : {int16_t(-1), int16_t(0)}) {
        Study.DataNotSaved = unsaved;
        // A leftover open mode must not turn the save into an open: the own dialog still comes
        // first, and the mode ends at 0.
        Study.FileDialogOpenMode = -1;
        Save({[](QDialog& d) { dynamic_cast<FrmFileOS&>(d).CmdExit->click(); }});
        EXPECT_EQ(Study.FileName, QStringLiteral("Escape"));
        EXPECT_EQ(Study.FileDialogOpenMode, 0);
        Study.FileName.clear();
        Save({[](QDialog& d) { d.close(); }});
        EXPECT_EQ(Study.FileName, QStringLiteral("Escape"));
    }
}

TEST_F(FileDialogTest, EscInTheNameBoxCancelsTheOwnDialog)
{
    // The name box has the focus when the dialog opens; its key filter keeps
    // names clean but lets Esc cancel the dialog, in both modes.
    bool stayedOpen = false;
    auto escInNameBox = [&](QDialog& d) {
        auto& own = dynamic_cast<FrmFileOS&>(d);
        own.TxtFileName->setFocus();
        QTest::keyClick(own.TxtFileName, Qt::Key_Escape);
        stayedOpen = d.isVisible();
        // If the name box swallowed Esc, the dialog would stay open and hold up the test; it is
        // closed here and the failure is reported afterwards.
        if (stayedOpen) own.CmdExit->click();
    };
    // The same step serves both roads. In a save the own dialog comes up at once, while the open
    // below reaches it through the title list.
    Save({escInNameBox});
    EXPECT_FALSE(stayedOpen) << "save mode";
    EXPECT_EQ(Study.FileName, QStringLiteral("Escape"));
    Study.FileName.clear();
    Open({[](QDialog& d) { dynamic_cast<FrmOpenSave&>(d).CmdClassic->click(); }, escInNameBox});
    EXPECT_FALSE(stayedOpen) << "open mode";
    EXPECT_EQ(Study.FileName, QStringLiteral("Escape"));
}

TEST_F(FileDialogTest, StudyWithANameLongerThanTheIndexKeepsItOpens)
{
    // 110 Greek letters take 220 bytes in UTF-8 and 224 with the extension, which the file system
    // still accepts.
    const QString name = QString(110, u'Ν');
    MakeStudy(name, "Μεγάλο όνομα");
    Open({[](QDialog& d) {
        auto& list = dynamic_cast<FrmOpenSave&>(d);
        list.LstStudies->setCurrentRow(0);
        list.CmdOpenSave->click();
    }});
    // The path has to carry all 110 letters; a shortened name would lead to no file, which the
    // next line would show.
    EXPECT_EQ(Study.FileName, studies + name + QStringLiteral(".AIR"));
    EXPECT_TRUE(QFile::exists(Study.FileName));
}
