// Start-up: the program log, the season choice, the title window and the
// start-up flow up to the study window, driven through the platform's hooks.
#include "LockFileSupport.h"
#include "StoppedSave.h"
#include "TestSupport.h"
#include "platform/CodePage1253.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "platform/SingleInstance.h"
#include "platform/Wait.h"
#include "shell/Entries.h"
#include "shell/FrmPSSW.h"
#include "shell/FrmTitle.h"
#include "shell/Startup.h"
#include "shell/StudyFiles.h"
#include "shell/StudyState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A file's bytes, or "<missing>" when there is no file.
QByteArray ReadFile(const QString& path) { return ReadFileBytes(path, "<missing>"); }

// Puts `bytes` in the file, or takes the file away for "<missing>".
void PutFile(const QString& path, const QByteArray& bytes)
{
    // Removal comes first so the marker leaves no file behind and other bytes start a fresh file.
    // A file that was already absent is no error here, as the result is ignored.
    QFile::remove(path);
    if (bytes != "<missing>")
        WriteFileBytes(path, bytes);
}

// Cuts as well as pads, so a field has exactly `width` bytes: "Vantora" at width 30 gets 23
// spaces, and a longer text loses its end. It counts bytes, so Greek text must be encoded before
// it comes here.
QByteArray Padded(const QByteArray& text, int width) { return text.leftJustified(width, ' ', true); }

// One log record as the log lays it out: name 30, folder 200, file 20 bytes.
QByteArray LogRecord(const QByteArray& name, const QByteArray& folder, const QByteArray& file)
{
    // 250 bytes with no separator or line end: the folder starts at byte 30, the file name at byte
    // 230 and the next record at byte 250. The offsets used in the tests rest on this.
    return Padded(name, 30) + Padded(folder, 200) + Padded(file, 20);
}

// Runs the start-up code in a test folder with counters in place of the study windows, so a flow
// can run to its end and the test can tell which season it opened. The window entries, the
// printers and the instance lock outlive a test, so TearDown puts them back.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        // Saved before the next line empties the shared table; TearDown needs it to give later
        // tests the entries they expect.
        savedEntries_ = Entries;
        Entries = WindowEntries{};
        // These hooks hold `this`, so they must be out of the shared table before the fixture is
        // destroyed.
        Entries.StudyWindow(Season::Summer).Show = [this] { ++summerShown; };
        Entries.StudyWindow(Season::Winter).Show = [this] { ++winterShown; };
        // One known printer, so the printer list the season choice writes doesn't depend on the
        // machine that runs the tests.
        platform::SetTestPrinters({{QStringLiteral("Office"), QStringLiteral("drv,LPT1:")}},
                                  QStringLiteral("Office"));
    }
    void TearDown() override
    {
        Entries = savedEntries_;
        platform::ClearTestPrinters();
        // The title window and the flow take the lock for this process; kept, it would carry over
        // into the next test.
        platform::ReleaseSingleInstanceLock();
    }
    // The trailing slash is part of what the log and the study folder file hold. UTF-8 matches the
    // log's code page only while the path is plain ASCII, so the Greek folder test does its own
    // conversion.
    QByteArray ProgramFolderBytes() const { return (folder.path() + "/").toUtf8(); }
    // Tied to the test folder, not to the program folder: the log stays here when a test moves the
    // program folder elsewhere.
    QString LogPath() const { return folder.file("QuonProgs.log"); }

    TestFolder folder;
    int summerShown = 0;
    int winterShown = 0;

private:
    WindowEntries savedEntries_;
};

// Steps for the season choice.
ModalScript::Step Choose(bool summer, bool* summerWasPreselected = nullptr)
{
    // The step runs later, inside the modal dialog, so it copies its arguments; the bool behind
    // the pointer must still exist then. The reference cast throws if some other dialog comes up,
    // so a wrong window can't pass as the season choice.
    return [=](QDialog& dialog) {
        auto& choice = dynamic_cast<FrmPSSW&>(dialog);
        // Read before the next statement checks a button, or it would report the test's own pick.
        if (summerWasPreselected)
            *summerWasPreselected = choice.OptSummer->isChecked();
        (summer ? choice.OptSummer : choice.OptWinter)->setChecked(true);
        QTest::mouseClick(choice.SSCommand1, Qt::LeftButton);
    };
}

// Picking winter before the cancel leaves the dialog in a state that differs from its default, so
// a test can see whether that pick leaks into the next showing.
ModalScript::Step CancelChoice(bool pickWinterFirst = false)
{
    return [=](QDialog& dialog) {
        auto& choice = dynamic_cast<FrmPSSW&>(dialog);
        if (pickWinterFirst)
            choice.OptWinter->setChecked(true);
        QTest::mouseClick(choice.SSCommand2, Qt::LeftButton);
    };
}

TEST_F(Startup, ProgramLogRecords)
{
    const QByteArray ours = LogRecord("Vantora", ProgramFolderBytes(), "Vantora.EXE");
    const QByteArray other = LogRecord("Thermo", "/opt/thermo/", "THERMO.EXE");
    struct Case {
        const char* what;
        QByteArray before;   // "<missing>": no log
        QByteArray after;
    };
    // A record is found by its name without regard to leading spaces but with regard to case: "
    // Vantora" is rewritten in place and keeps its spaces, while "VANTORA" counts as another
    // program and a new record is appended. In the last case 260 / 250 gives one whole record, so
    // the new one covers the ten stray bytes and the log ends at 500.
    const Case cases[] = {
        {"missing log", "<missing>", ours},
        {"other programs only", other, other + ours},
        {"own record among others", other + LogRecord("  Vantora", "/old/place/", "OLD.EXE") + other,
         other + LogRecord("  Vantora", ProgramFolderBytes(), "Vantora.EXE") + other},
        {"name differs in case", LogRecord("VANTORA", "/x/", "V.EXE"),
         LogRecord("VANTORA", "/x/", "V.EXE") + ours},
        // 260 bytes count as one record: the new one goes at byte 250.
        {"stray bytes", other + "0123456789", other + ours},
    };
    for (const Case& c : cases) {
        PutFile(LogPath(), c.before);
        RegisterProgramInLog(kProgramName, kProgramFileName);
        const QByteArray after = ReadFile(LogPath());
        // Compared apart from the bytes, so a record added or lost shows as a plain number rather
        // than within long runs of padding.
        EXPECT_EQ(after.size(), c.after.size()) << c.what;
        EXPECT_EQ(after, c.after) << c.what;
    }
}

TEST_F(Startup, ProgramLogGreekFolderAndUnwritableLog)
{
    QTemporaryDir greek(QDir::tempPath() + QStringLiteral("/Μελέτες-XXXXXX"));
    ASSERT_TRUE(greek.isValid());
    // Only the program folder moves; the log is still looked for in the test folder.
    platform::SetProgramFolder(greek.path());
    RegisterProgramInLog(kProgramName, kProgramFileName);
    const QByteArray log = ReadFile(LogPath());
    // Stops here on a short log, since the checks below cut the folder field out by its offset.
    ASSERT_EQ(log.size(), 250);
    // The folder in code page 1253, one byte a letter ("Μ" is 0xCC).
    EXPECT_EQ(log.mid(30, 200), Padded(platform::ToCp1253(greek.path() + "/"), 200));
    // Doesn't lean on the conversion helper that the line above uses for its expected value: in
    // UTF-8 this letter would be 0xCE 0x9C, and 0xCC would be absent.
    EXPECT_TRUE(log.mid(30, 200).contains('\xCC'));

    // A log that cannot be opened is skipped without a word.
    QFile::remove(LogPath());
    // A folder under the log's name can't be opened for writing, even by a user whom file
    // permissions don't stop.
    ASSERT_TRUE(QDir(folder.path()).mkpath("QuonProgs.log"));
    // No answer is scripted because no message box is expected.
    ScriptedMessages none;
    RegisterProgramInLog(kProgramName, kProgramFileName);
    EXPECT_TRUE(QDir(LogPath()).exists());
}

TEST_F(Startup, SeasonChoiceButtons)
{
    struct Case {
        const char* what;
        std::function<void(FrmPSSW&)> act;
        int16_t isSummer;
        int16_t isWinter;
    };
    // An accepted season is stored as -1 and the other as 0; a cancel clears both, which differs
    // from Esc, where the values set before the dialog remain.
    const Case cases[] = {
        {"accept summer", [](FrmPSSW& d) { QTest::mouseClick(d.SSCommand1, Qt::LeftButton); }, -1, 0},
        {"accept winter",
         [](FrmPSSW& d) {
             QTest::mouseClick(d.OptWinter, Qt::LeftButton);
             QTest::mouseClick(d.SSCommand1, Qt::LeftButton);
         },
         0, -1},
        {"cancel", [](FrmPSSW& d) { QTest::mouseClick(d.SSCommand2, Qt::LeftButton); }, 0, 0},
        // Esc closes the dialog without touching the season.
        {"escape", [](FrmPSSW& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 5, 6},
    };
    for (const Case& c : cases) {
        // 5 and 6 are values that no button stores, so finding them afterwards proves the fields
        // were left alone.
        Study.IsSummer = 5;
        Study.IsWinter = 6;
        FrmPSSW dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Μελέτη Ψυχρομετρικών Υπολογισμών για Καλοκαίρι ή Χειμώνα"));
        EXPECT_TRUE(dialog.OptSummer->isChecked()) << c.what;
        EXPECT_EQ(dialog.findChild<QRadioButton*>("OptWinter")->text(),
                  QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Χειμώνος"));
        // Shown without a modal loop, so the clicks below are delivered straight from the test and
        // it goes on once they return.
        dialog.show();
        c.act(dialog);
        EXPECT_FALSE(dialog.isVisible()) << c.what;
        EXPECT_EQ(Study.IsSummer, c.isSummer) << c.what;
        EXPECT_EQ(Study.IsWinter, c.isWinter) << c.what;
    }
}

TEST_F(Startup, SeasonChoiceIsWideEnoughForItsTitle)
{
    FrmPSSW choice;
    choice.show();
    // The width is compared only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&choice));
    EXPECT_GE(choice.width(), platform::TitleBarWidth(choice.windowTitle()));
}

TEST_F(Startup, SeasonChoiceWritesTheStudyFolderFileAndPrinterList)
{
    // Set by hand because the dialog is built alone here, without the start-up flow that otherwise
    // leaves this path set.
    Study.AppPath = folder.path() + "/";
    const QByteArray defaultFile = "\"" + ProgramFolderBytes() + "AIRFiles/\"\r\n";
    struct Case {
        const char* what;
        QByteArray before;   // "<missing>": no file
        QByteArray after;
    };
    // Only a missing or zero-length file gets the default. A single byte is enough to keep the
    // file as it is, even "x", which isn't a quoted folder.
    const Case cases[] = {
        {"missing", "<missing>", defaultFile},
        {"empty", "", defaultFile},
        {"with content", "\"/somewhere/else/\"\r\n", "\"/somewhere/else/\"\r\n"},
        {"any content", "x", "x"},
    };
    for (const Case& c : cases) {
        PutFile(folder.file("~quon.psy"), c.before);
        // Building the dialog is enough to write the files; it is never shown here.
        FrmPSSW dialog;
        EXPECT_EQ(ReadFile(folder.file("~quon.psy")), c.after) << c.what;
    }
    // The printer list is rebuilt each time the choice loads.
    EXPECT_TRUE(QFile::exists(folder.file("iPrinters.prt")));
}

TEST_F(Startup, SeasonChoiceReportsAFileItCannotWriteAndKeepsTheOldOne)
{
    // A program folder whose path holds a double quote, which the study
    // folder file cannot hold as one item, and a folder in the printer list's
    // place.
    const QString quoted = folder.file(QStringLiteral("a\"b"));
    // One call makes both the program folder and, inside it, the folder that blocks the printer
    // list.
    ASSERT_TRUE(QDir().mkpath(quoted + "/iPrinters.prt"));
    platform::SetProgramFolder(quoted);
    {
        ScriptedMessages boxes{MsgAnswer::OK, MsgAnswer::OK};
        FrmPSSW dialog;
        // Both boxes must be there before they are read by index. Their order shows that the
        // printer list is tried first and that its failure doesn't stop the attempt at the study
        // folder file.
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("iPrinters.prt")));
        EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("~quon.psy")));
        for (const MessageRequest& box : boxes.shown) {
            EXPECT_TRUE(box.text.contains(QStringLiteral("ΔΕΝ ήταν δυνατή η εγγραφή")));
            EXPECT_EQ(box.icon, MsgIcon::Critical);
        }
        EXPECT_EQ(platform::BeepCount(), 4);
    }
    // A failed write leaves the blocking folder in place and no partial study folder file.
    EXPECT_TRUE(QFileInfo(quoted + "/iPrinters.prt").isDir());
    EXPECT_FALSE(QFile::exists(quoted + "/~quon.psy"));
    platform::SetProgramFolder(folder.path());
}

TEST_F(Startup, StartRemovesWhatAnInterruptedSaveLeft)
{
    // The test's user data folder, where the log lies, is the program folder.
    // Only the hidden temporaries the program names its own go; a user's
    // copies (and an older version's temporaries, which look the same) stay.
    const QStringList leftovers = {
        ".PSY_RES.TMP.vantora-a1B2c3",   ".CLIENTS.QUN.vantora-Zz9Zz9", ".~quon.psy.vantora-000000",
        ".iPrinters.prt.vantora-qqqqqq", ".QuonProgs.log.vantora-Ab12Cd", ".Studies.std.vantora-x0Y1z2",
        ".RecentFiles.txt.vantora-AAAAAA", ".StudySave.jnl.vantora-B0B0B0"};
    // The last name carries the program's marker but belongs to a study, not to one of the
    // program's own files, so the marker alone isn't enough for removal. The others lack the
    // leading dot and the marker.
    const QStringList kept = {"CLIENTS.QUN",        "CLIENTS.QUN.bak",        "ABC.AIR.a1B2c3",
                              "PSY_RES.TMP.a1B2c3", "CLIENTS.QUN.2024ab",     "Studies.std.backup",
                              "QuonProgs.log.Ab12Cd", "RecentFiles.txt.backup", "StudySave.jnl.copy01",
                              "~quon.psy.backup",   ".ABC.AIR.vantora-a1B2c3"};
    for (const QString& name : leftovers + kept)
        WriteFileBytes(folder.file(name), "x");
    // The flow stops at the season choice, so a step has to answer it before the result can be
    // checked.
    ModalScript modals{Choose(true)};
    ScriptedMessages none;
    EXPECT_EQ(RunStartupFlow(), StartupResult::StudyWindowOpened);
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(folder.file(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(folder.file(name))) << name.toStdString();
}

TEST_F(Startup, StartCompletesAStudySaveStoppedBetweenItsTwoFiles)
{
    const QString study = folder.file("K.AIR"), title = folder.file("K.TAS");
    WriteFileBytes(study, "old study\r\n");
    WriteFileBytes(title, "\"old\"\r\n");
    // Killed after the study file took its new name, before the title did.
    ASSERT_TRUE(SaveStoppedAt(platform::SaveTogetherStep::Rename, 1, [&] {
        SaveFilesTogether({{study, "new study\r\n"}, {title, "\"new\"\r\n"}});
    }));
    // Confirms the half-done state, new study beside old title; without it the start would have
    // nothing to complete and the test would prove nothing.
    EXPECT_EQ(ReadFileBytes(study), "new study\r\n");
    EXPECT_EQ(ReadFileBytes(title), "\"old\"\r\n");

    ModalScript modals{Choose(true)};
    ScriptedMessages none;
    EXPECT_EQ(RunStartupFlow(), StartupResult::StudyWindowOpened);
    EXPECT_EQ(ReadFileBytes(study), "new study\r\n");
    EXPECT_EQ(ReadFileBytes(title), "\"new\"\r\n");
    // The journal must go once the save is complete, or a later start would find it again.
    EXPECT_FALSE(QFile::exists(folder.file(kSaveJournalFile)));
    // Names that begin with a dot are listed only with the Hidden filter; without it the list
    // would be empty whatever was left behind.
    const QStringList hidden = QDir(folder.path()).entryList({".K.*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();
}

TEST_F(Startup, CancelNoShowsTheChoiceAgainThenSummerOpensTheStudy)
{
    WriteFileBytes(folder.file("PSY_DAT.TMP"), "old run");
    // Starts false, so the check below passes only if the second choice was shown with summer
    // checked.
    bool preselected = false;
    // The first step picks winter and cancels, the No below brings the choice back, and the second
    // step notes the preselection before it accepts summer.
    ModalScript modals{CancelChoice(true), Choose(true, &preselected)};
    ScriptedMessages boxes{MsgAnswer::No};

    EXPECT_EQ(RunStartupFlow(), StartupResult::StudyWindowOpened);

    ASSERT_EQ(boxes.shown.size(), 1u);
    const MessageRequest& box = boxes.shown[0];
    EXPECT_EQ(box.text, QStringLiteral("... Έχετε επιλέξει την έξοδο από το Πρόγραμμα ...\r"
                                       "       ... Είστε Σίγουρος για αυτό ?? ...        \r"));
    EXPECT_EQ(box.title, QStringLiteral("...!! ΠΡΟΣΟΧΗ !!..."));
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    // The second button is No, so Enter alone doesn't end the program.
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(box.icon, MsgIcon::Critical);

    EXPECT_TRUE(preselected);   // summer chosen again after the winter pick
    EXPECT_EQ(summerShown, 1);
    EXPECT_EQ(winterShown, 0);
    EXPECT_EQ(Study.IsSummer, -1);
    EXPECT_EQ(Study.IsWinter, 0);
    EXPECT_EQ(Study.IndependentStudy, -1);
    EXPECT_EQ(Study.DataFormActive, -1);
    // The No leaves no answer behind; a Yes leaves "YES", as the test of the program's end shows.
    EXPECT_EQ(Study.Answer, QString());
    // Work files of the earlier run gone, program recorded in the log.
    EXPECT_FALSE(QFile::exists(folder.file("PSY_DAT.TMP")));
    EXPECT_EQ(ReadFile(LogPath()), LogRecord("Vantora", ProgramFolderBytes(), "Vantora.EXE"));
    EXPECT_EQ(Study.AppPath, folder.path() + "/");
}

TEST_F(Startup, WinterOpensTheWinterStudy)
{
    ModalScript modals{Choose(false)};
    ScriptedMessages none;
    EXPECT_EQ(RunStartupFlow(), StartupResult::StudyWindowOpened);
    EXPECT_EQ(winterShown, 1);
    EXPECT_EQ(summerShown, 0);
    EXPECT_EQ(Study.IsWinter, -1);
    EXPECT_EQ(Study.IndependentStudy, -1);
}

TEST_F(Startup, CancelYesEndsTheProgram)
{
    // The close box of the dialog leaves the season unchosen too.
    ModalScript modals{[](QDialog& d) { d.reject(); }, CancelChoice()};
    // One answer for each way out of the dialog: No after the close box shows the choice again,
    // Yes after the cancel ends the flow.
    ScriptedMessages boxes{MsgAnswer::No, MsgAnswer::Yes};
    EXPECT_EQ(RunStartupFlow(), StartupResult::ProgramEnds);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(Study.Answer, QStringLiteral("YES"));
    EXPECT_EQ(summerShown + winterShown, 0);
    // Still at its reset value, since the flow ended before a study was opened.
    EXPECT_EQ(Study.IndependentStudy, 0);
}

// Shows the title window and waits until it has unloaded; returns the time
// from the show to the season choice, in milliseconds.
qint64 RunTitle(FrmTitle& title, const std::function<void()>& duringWait = {})
{
    QElapsedTimer timer;
    // Stays -1 if the season choice never comes up, which callers catch with their lower bound on
    // the returned time.
    qint64 choiceAt = -1;
    // Set up before the title is shown, because the choice comes up while this function is still
    // waiting and nothing else would answer it.
    ModalScript modals{[&](QDialog& dialog) {
        choiceAt = timer.elapsed();
        Choose(true)(dialog);
    }};
    ScriptedMessages none;
    timer.start();
    title.show();
    // Posted with no delay, so it runs from the event loop during the wait below rather than
    // before it. With the title as context it is dropped if the title is destroyed first.
    if (duringWait)
        QTimer::singleShot(0, &title, duringWait);
    // Ends as soon as the title is hidden; the 30 seconds only keep a stuck title from hanging the
    // run, and the next check reports that case.
    platform::WaitSeconds(30.0, [&] { return !title.isVisible(); });
    EXPECT_FALSE(title.isVisible());
    return choiceAt;
}

TEST_F(Startup, TitleWindowWaitsThenRunsTheFlow)
{
    FrmTitle title;
    // A refused title wouldn't run the flow, so the rest would fail for the wrong reason.
    ASSERT_FALSE(title.InstanceRefused);
    EXPECT_TRUE(title.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(title.size(), QSize(600, 462));
    ASSERT_EQ(title.findChild<QPushButton*>("Cmd_Contain"), title.Cmd_Contain);
    EXPECT_TRUE(title.Cmd_Contain->text().isEmpty());
    // The button covers the whole window, so a user's click anywhere on the title lands on it.
    EXPECT_EQ(title.Cmd_Contain->geometry(), title.rect());
    EXPECT_FALSE(Study.DecimalSep.isEmpty());
    EXPECT_NE(Study.DecimalSep, Study.ThousandsSep);

    const qint64 ms = RunTitle(title);
    // Only a lower bound: the title must stay up for a while, but a slow machine may take longer.
    EXPECT_GE(ms, 200);
    EXPECT_EQ(title.Result, StartupResult::StudyWindowOpened);
    EXPECT_EQ(summerShown, 1);
}

TEST_F(Startup, ClickOnTheTitleEndsTheWait)
{
    // A title that would stay up for a minute goes at the click, however
    // slow the machine.
    FrmTitle title;
    // Far above both the 20-second limit below and the 30-second wait in RunTitle, so a title that
    // ignored the click couldn't pass by running out its time.
    title.TitleSeconds = 60.0;
    const qint64 ms = RunTitle(title, [&] { QTest::mouseClick(title.Cmd_Contain, Qt::LeftButton); });
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 20000);
    EXPECT_EQ(title.TitleClicked, 0);
    EXPECT_EQ(summerShown, 1);

    // Built while the first title still exists, so the lock this process already has must not
    // refuse it; a time of 0 or more shows that its flow ran.
    FrmTitle second;   // a click on the window itself
    second.TitleSeconds = 60.0;
    // Sent to the window instead of the button that covers it, to reach the window's own click
    // handling.
    const qint64 ms2 = RunTitle(second, [&] { QTest::mouseClick(&second, Qt::LeftButton, {}, QPoint(0, 0)); });
    EXPECT_GE(ms2, 0);
    EXPECT_LT(ms2, 20000);
}

TEST_F(Startup, SecondInstanceIsRefused)
{
    // Makes sure this process doesn't hold the lock itself, or the descriptor below couldn't take
    // it.
    platform::ReleaseSingleInstanceLock();
    // Another holder of the program folder's lock (a descriptor of its own
    // conflicts as another process would).
    const QByteArray lockPath = QFile::encodeName(platform::SingleInstanceLockPath(QStringLiteral("Vantora")));
    const int other = ::open(lockPath.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    // LOCK_NB makes a lock that is already taken fail at once instead of blocking the test.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // A start that went ahead would clear this work file and act on the journal, so their
    // unchanged bytes show that the refusal came first.
    WriteFileBytes(folder.file("PSY_RES.TMP"), "the other instance's work file");
    WriteFileBytes(folder.file(kSaveJournalFile), "the other instance's save\n");

    // One answer each for the title window, Main and the direct call of the flow; each of them
    // tries for the lock and reports the refusal itself.
    ScriptedMessages boxes{MsgAnswer::OK, MsgAnswer::OK, MsgAnswer::OK};
    FrmTitle title;
    EXPECT_TRUE(title.InstanceRefused);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("Το πρόγραμμα < Vantora > τρέχει ήδη και δεν μπορείτε να το τρέξετε σε πολλαπλά παράθυρα!"));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Π Ρ Ο Σ Ο Χ Η"));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OK);
    EXPECT_FALSE(Main());   // the same box, and no window shown
    EXPECT_EQ(boxes.shown.size(), 2u);
    // The start-up flow itself runs only under the lock.
    EXPECT_EQ(RunStartupFlow(), StartupResult::ProgramEnds);
    EXPECT_EQ(boxes.shown.size(), 3u);
    EXPECT_FALSE(QFile::exists(LogPath()));
    EXPECT_EQ(ReadFile(folder.file("PSY_RES.TMP")), "the other instance's work file");
    EXPECT_EQ(ReadFile(folder.file(kSaveJournalFile)), "the other instance's save\n");
    ::close(other);
}

// On a share: another machine that holds the program is named, and the start
// touches nothing; one that stopped without giving it back is taken over only
// after the user says Yes, and a No ends the start as a refusal does.
TEST_F(Startup, OnAShareAnotherMachineIsNamedAndItsStaleLockTakenOnlyAfterAYes)
{
    platform::ReleaseSingleInstanceLock();
    LockAsOnAShare share(100, 600);
    const QString lockPath = platform::SingleInstanceLockPath(QStringLiteral("Vantora"));
    WriteFileBytes(folder.file("PSY_RES.TMP"), "the other machine's work file");
    WriteFileBytes(folder.file(kSaveJournalFile), "the other machine's save\n");
    // Called after a refusal: work file and journal keep their bytes, and no log has been written.
    const auto untouched = [&] {
        EXPECT_EQ(ReadFile(folder.file("PSY_RES.TMP")), "the other machine's work file");
        EXPECT_EQ(ReadFile(folder.file(kSaveJournalFile)), "the other machine's save\n");
        EXPECT_FALSE(QFile::exists(LogPath()));
    };
    {
        // Holds the lock only within this block. Its end plays the other machine stopping, and the
        // lock file it leaves is the stale one used below.
        OtherMachineHolding other(lockPath, "ΓΡΑΦΕΙΟ-2", 100);
        // Two answers, as both the title window and the direct call of the flow show the box.
        ScriptedMessages boxes{MsgAnswer::OK, MsgAnswer::OK};
        FrmTitle title;
        EXPECT_TRUE(title.InstanceRefused);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text.split(QChar(13)),
                  (QStringList{QStringLiteral("Το πρόγραμμα < Vantora > τρέχει ήδη στον υπολογιστή < ΓΡΑΦΕΙΟ-2 > από τον "
                                              "ίδιο Κατάλογο Προγράμματος :"),
                               folder.path(),
                               QStringLiteral("... Δεν μπορείτε να το τρέξετε ταυτόχρονα από δύο υπολογιστές ...")}));
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Π Ρ Ο Σ Ο Χ Η"));
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OK);
        EXPECT_EQ(RunStartupFlow(), StartupResult::ProgramEnds);
        untouched();
    }
    // It stopped. No: the start ends, and leaves its lock as it was.
    const QByteArray stale = ReadFileBytes(lockPath);
    {
        ScriptedMessages boxes{MsgAnswer::No};
        FrmTitle title;
        EXPECT_TRUE(title.InstanceRefused);
        ASSERT_EQ(boxes.shown.size(), 1u);
        const QStringList lines = boxes.shown[0].text.split(QChar(13));
        // Must hold before the fifth line is read by index.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[0],
                  QStringLiteral("... Ο Κατάλογος του Προγράμματος είναι κλειδωμένος από τον υπολογιστή < ΓΡΑΦΕΙΟ-2 > ..."));
        EXPECT_EQ(lines[4], QStringLiteral("... Να πάρει το κλείδωμα αυτός ο υπολογιστής ?? ..."));
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(boxes.shown[0].defaultButton, 2) << "No is the default: a living program's lock is not taken by Enter";
        EXPECT_EQ(ReadFileBytes(lockPath), stale);
        untouched();
    }
    // Yes: this start holds the program, and its start-up flow goes on.
    ScriptedMessages boxes{MsgAnswer::Yes};
    FrmTitle title;
    EXPECT_FALSE(title.InstanceRefused);
    EXPECT_EQ(boxes.shown.size(), 1u);
    // The line breaks on both sides make the whole number match: process 12 wouldn't be found in a
    // line for process 123.
    EXPECT_TRUE(ReadFileBytes(lockPath).contains("\nprocess=" + QByteArray::number(::getpid()) + "\n"));
    // Asking again from the process that now holds the lock succeeds.
    EXPECT_TRUE(HoldProgramFolderLock());
}

TEST_F(Startup, AProgramFolderThatCannotHoldTheLockIsSaidAndNothingIsTouched)
{
    platform::ReleaseSingleInstanceLock();
    // A folder under the lock file's name keeps the lock from being created, which is a different
    // case from a lock held by someone else.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Vantora.lock")));
    WriteFileBytes(folder.file("PSY_RES.TMP"), "work file");
    ScriptedMessages boxes{MsgAnswer::OK};
    FrmTitle title;
    EXPECT_TRUE(title.InstanceRefused);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const QStringList lines = boxes.shown[0].text.split(QChar(13));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("... Το πρόγραμμα < Vantora > ΔΕΝ μπορεί να ξεκινήσει ..."));
    EXPECT_EQ(lines[2], folder.file("Vantora.lock"));
    // Only the start of the line is fixed here, so the reason that follows can vary; the whole
    // line is printed on failure.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Αιτία : "))) << lines[3].toStdString();
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(ReadFile(folder.file("PSY_RES.TMP")), "work file");
    EXPECT_FALSE(QFile::exists(LogPath()));
}

} // namespace

TEST_F(Startup, SeasonChoiceOpensWholeAndCentredOnA1366By768Screen)
{
    // Has to exist before the dialog is built, so that the dialog is sized and placed for the
    // small screen.
    SmallScreen screen;
    FrmPSSW dialog;
    dialog.show();
    ExpectWholeAndCentred(dialog, "FrmPSSW");
    dialog.hide();
}
