// A study typed, calculated, saved from the results window and opened again
// into a new study window, in every load unit and with the fresh air given
// both ways; and the saves and opens that go wrong.
#include "FileSizeLimit.h"
#include "SummerStudyFixture.h"
#include "files/FilesEntries.h"
#include "files/FrmFileOS.h"
#include "files/FrmOpenSave.h"
#include "results/FrmPSRes.h"
#include "results/ResultsEntries.h"
#include "results/SaveStudy.h"
#include "platform/CodePage1253.h"
#include "shell/Entries.h"
#include "shell/FileDateTime.h"
#include "shell/Numbers.h"
#include "shell/RecordFiles.h"
#include "shell/StudyFiles.h"
#include "shell/StudyOpen.h"
#include "shell/StudyState.h"
#include "summer/FrmPsyDat.h"
#include "summer/SummerEntries.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// One study as the engineer types it.
struct TypedStudy {
    // Used as the trace label, at the end of the Greek title and at the end of the file name. The
    // file name drops the slash of "kcal/h", because a slash there would name a folder.
    const char* name;
    // Runs from 0 to 5. Type() treats 5 apart: it calls TypeWorkedEnglishStudy and does not read
    // sens and lat, which is why those rows leave them null.
    int unit;              // position in the load-unit list
    const char* sens;
    const char* lat;
    // Type() looks at amount first and reads percent only when amount is null, so a row has to
    // give one of the two.
    const char* amount;    // fresh air as an amount, or
    const char* percent;   // as a percentage of the supply air
};

// Drives a real study window over a temporary folder. Study and Entries are global, so they are
// reset for each test, and results are checked in three places: the boxes of the window, the
// fields of Study and the bytes of the files on disk.
class SaveOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The state and the entries would carry over from the test before, so both are emptied
        // before the Register calls fill Entries again and before a window is made.
        ResetStudyState();
        Entries = WindowEntries{};
        UseSummerWindowStudy(QStringLiteral("Κτίριο γραφείων, 2ος όροφος"));
        // Counts the program ends the window asks for, so a test can check that there were none.
        FrmPsyDat::SetProgramEndHandler([this] { ++programEnded; });
        RegisterSummerEntries();
        RegisterResultsEntries();
        RegisterFilesEntries();
        // The closing slash matters: the tests build their paths by joining this string and a file
        // name directly.
        studies = folder.file(QStringLiteral("Μελέτες/"));
        ASSERT_TRUE(QDir().mkpath(studies));
        // The study folder setting is one quoted line in code page 1253. It has to be on disk
        // before a dialog looks for the study folder, and it leads the dialogs to the folder just
        // made.
        WriteFileBytes(folder.file(QStringLiteral("~quon.psy")), "\"" + platform::ToCp1253(studies) + "\"\r\n");
        OpenWindow();
    }
    void TearDown() override
    {
        // The window goes first, while the handler it may call is still set. The handler holds a
        // pointer to this fixture, so it is dropped before the fixture itself goes.
        CloseWindow();
        FrmPsyDat::SetProgramEndHandler({});
        Entries = WindowEntries{};
    }

    // Waits until the window is active because the typing helpers depend on keyboard focus, which
    // Qt gives to widgets of the active window.
    void OpenWindow()
    {
        w = std::make_unique<FrmPsyDat>();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void CloseWindow()
    {
        if (!w) return;
        // Set before close() so that the window sees it while closing. StartAgain() closes windows
        // this way many times in a test, and the tests still expect programEnded to be 0.
        Study.SeasonChanging = -1;
        w->close();
        w.reset();
    }
    // The program started again: a fresh state and a fresh window.
    void StartAgain()
    {
        // The old window is closed before the state is reset, so nothing it does while closing can
        // write into the fresh state. The new study begins with an empty title.
        CloseWindow();
        ResetStudyState();
        UseSummerWindowStudy(QString());
        OpenWindow();
    }

    // Fills the window through clicks and keystrokes, as a user would, so the window's own
    // handlers run. The fresh air comes last, after the loads and in the same way for each unit.
    void Type(const TypedStudy& t)
    {
        if (t.unit == 5) {
            TypeWorkedEnglishStudy(*w);
        } else {
            // The unit is picked before the loads are typed, so "10.25" in the kW row is entered
            // as kilowatts and is not a figure left from another unit.
            w->CboUnits->setCurrentIndex(t.unit);
            TypeIntoBox(w->TxtEnvDB, QStringLiteral("35"), w->CboKind);
            w->CmdRHn->click();
            TypeIntoBox(w->TxtEnvRH, QStringLiteral("40"), w->TxtSpaDB);
            TypeIntoBox(w->TxtSpaDB, QStringLiteral("25"), w->CboKind);
            w->CmdWBx->click();
            TypeIntoBox(w->TxtSpaWB, QStringLiteral("18.5"), w->TxtSens);
            TypeIntoBox(w->TxtSens, QString::fromLatin1(t.sens), w->TxtLat);
            TypeIntoBox(w->TxtLat, QString::fromLatin1(t.lat), w->TxtAmount);
        }
        if (t.amount) {
            TypeIntoBox(w->TxtAmount, QString::fromLatin1(t.amount), w->CboKind);
        } else {
            w->OptPerCent->click();
            // The percentage box is an editable combo box, so its old text is cleared first;
            // otherwise the keys would be added to what stands there. Moving the focus to CboKind
            // afterwards ends the edit, as leaving the box would.
            w->CboPerC->lineEdit()->clear();
            QTest::keyClicks(w->CboPerC->lineEdit(), QString::fromLatin1(t.percent));
            w->CboKind->setFocus();
        }
    }

    // What the study window shows.
    std::map<QString, QString> WindowTexts() const
    {
        // The keys are object names, and ExpectSameValues picks its way of comparing by them:
        // names beginning with Txt, and CboPerC, are compared as numbers, the others as text.
        std::map<QString, QString> texts;
        for (QLineEdit* box : {w->TxtEnvDB, w->TxtEnvWB, w->TxtEnvRH, w->TxtEnvAH, w->TxtSpaDB, w->TxtSpaWB,
                               w->TxtSpaRH, w->TxtSpaAH, w->TxtSens, w->TxtLat, w->TxtAmount})
            texts[box->objectName()] = box->text();
        texts[QStringLiteral("CboPerC")] = w->CboPerC->currentText();
        texts[QStringLiteral("CboKind")] = w->CboKind->currentText();
        texts[QStringLiteral("CboUnits")] = w->CboUnits->currentText();
        texts[QStringLiteral("OptPerCent")] = w->OptPerCent->isChecked() ? "on" : "off";
        texts[QStringLiteral("LblThema")] = w->LblThema->text().trimmed();
        return texts;
    }

    // The opened window shows the values typed, in the display formats of an
    // opened study (35 shows as 35.0, a load of 10,000.00 as 10,000.0). The
    // absolute humidities are computed afresh from the stored relative
    // humidity, so they may differ from those of the typed wet bulb in their
    // last digit.
    static void ExpectSameValues(const std::map<QString, QString>& opened, const std::map<QString, QString>& typed)
    {
        // Both maps come from WindowTexts and so should have the same keys. Equal sizes are
        // required first, because at() below throws on a name that is not there.
        ASSERT_EQ(opened.size(), typed.size());
        for (const auto& [name, text] : typed) {
            SCOPED_TRACE(name.toStdString());
            const QString& shown = opened.at(name);
            // Choices, the title and the on/off mark have no display format that could change, so
            // they must agree letter for letter.
            if (!name.startsWith(QLatin1String("Txt")) && name != QLatin1String("CboPerC")) {
                EXPECT_EQ(shown, text);
            } else if (text.isEmpty()) {
                // An empty box must come back empty. Comparing it as a number could hide a box
                // that was left blank and came back showing a zero.
                EXPECT_EQ(shown, QString());
            } else {
                // An absolute humidity may be off by one step of its last digit, 0.1, with a
                // little added for binary rounding: 10.2 against 10.3 passes, 10.2 against 10.4
                // does not. Other numbers must be equal, so 35 matches 35.0.
                const double tolerance = name.endsWith(QLatin1String("AH")) ? 0.1001 : 1e-9;
                EXPECT_NEAR(ParseNumber(shown), ParseNumber(text), tolerance) << shown.toStdString();
            }
        }
    }

    // What the results window shows.
    static std::map<QString, QString> ResultTexts(QDialog& d)
    {
        // Gathers the line edits found under the dialog at any depth. Boxes with the same object
        // name would share one entry, so the comparison counts on the names being distinct.
        std::map<QString, QString> texts;
        for (QLineEdit* box : d.findChildren<QLineEdit*>())
            texts[box->objectName()] = box->text();
        return texts;
    }

    // Calculates; in the results window `inResults` runs, then the back button.
    void Calculate(const std::function<void(FrmPSRes&)>& inResults, std::initializer_list<ModalScript::Step> more = {})
    {
        // The first step meets the results window. A click inside inResults can open a further
        // dialog, which the next step from `more` answers while inResults is still waiting for
        // that click to return. The reference cast throws if a dialog of another type appears.
        ModalScript modal{[&](QDialog& d) {
            auto& res = dynamic_cast<FrmPSRes&>(d);
            inResults(res);
            // The callback may already have closed the window, so the back button is pressed only
            // if it is still showing.
            if (res.isVisible())
                res.CmdRData->click();
        }};
        // Added before the click that opens the results window, so the whole script is ready when
        // the first dialog appears.
        for (const auto& step : more)
            modal.steps.push_back(step);
        w->CmdVantora->click();
        // A step left over means that an expected dialog did not come up.
        EXPECT_TRUE(modal.steps.empty());
    }

    // Answers the program's own file dialog. The name is given without an extension; the callers
    // expect the save to add .AIR and .TAS.
    static ModalScript::Step SaveAs(const QString& name)
    {
        // The name is captured by value, because the step runs after SaveAs has returned.
        return [name](QDialog& d) {
            auto& own = dynamic_cast<FrmFileOS&>(d);
            own.TxtFileName->setText(name);
            own.CmdOK->click();
        };
    }

    // Opens the study file `fileName` of the study folder through the title list.
    void OpenStudy(const QString& fileName)
    {
        // FileList holds the file names and LstStudies the titles, with the same study at the same
        // row. The file is looked up by its exact name in the first list and its row is then
        // selected in the second. Titles could not serve for the search, as two studies may share
        // one.
        ModalScript modal{[fileName](QDialog& d) {
            auto& list = dynamic_cast<FrmOpenSave&>(d);
            const QList<QListWidgetItem*> found = list.FileList->findItems(fileName, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            list.LstStudies->setCurrentRow(list.FileList->row(found.front()));
            list.CmdOpenSave->click();
        }};
        w->CmdPSOpen->click();
        EXPECT_TRUE(modal.steps.empty());
    }

    // Members are destroyed in reverse order, so the window goes before the scripted messages and
    // the folder it works with.
    TestFolder folder;
    // Answers message boxes from `answers` and records them in `shown`, so a test can tell both
    // which questions came and how many.
    ScriptedMessages messages;
    std::unique_ptr<FrmPsyDat> w;
    QString studies;
    int programEnded = 0;
};

} // namespace

TEST_F(SaveOpenTest, StudyComesBackAsItWasInEveryLoadUnit)
{
    // The loads are of like size, which keeps the cases comparable: 10000 W, 8600 kcal/h and 34000
    // Btu/h each come to about 10 kW. Between them the rows give the fresh air both as an amount
    // and as a percentage.
    const TypedStudy cases[] = {
        {"watts", 0, "10000", "2000", "1500", nullptr},
        {"kcal/h", 1, "8600", "1720", nullptr, "20"},
        {"kW", 2, "10.25", "2.5", "1500", nullptr},
        {"tons", 3, "3.5", "0.75", nullptr, "25"},
        {"Btu/h with C", 4, "34000", "6800", "1500", nullptr},
        {"Btu/h with F", 5, nullptr, nullptr, nullptr, "15"},
        {"English, amount", 5, nullptr, nullptr, "1000", nullptr},
    };
    for (const TypedStudy& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        // StartAgain emptied the title, so it is set in the state and in the label alike; the
        // label is what WindowTexts reads before and after.
        Study.StudyTitle = QStringLiteral("Μελέτη ") + QString::fromLatin1(c.name);
        w->LblThema->setText(Study.StudyTitle);
        Type(c);
        std::map<QString, QString> results;
        const QString name = QStringLiteral("Study ") + QString::fromLatin1(c.name).remove(u'/');
        // The boxes are read before the save is clicked, so `results` holds the figures as
        // calculated.
        Calculate([&](FrmPSRes& res) {
                      results = ResultTexts(res);
                      res.CmdSaveD->click();
                  },
                  {SaveAs(name)});
        // With the mark cleared by the save, the back button has nothing to ask about, and no
        // scripted answer is needed here.
        ASSERT_EQ(Study.DataNotSaved, 0);
        ASSERT_TRUE(QFile::exists(studies + name + QStringLiteral(".AIR")));
        // Taken after the calculation, so it also holds what the window worked out from the typed
        // values, such as the humidities.
        const std::map<QString, QString> typed = WindowTexts();
        const QByteArray saved = ReadFileBytes(studies + name + QStringLiteral(".AIR"));

        // A new state and a new window make sure that what is compared below came from the file
        // and not from memory.
        StartAgain();
        OpenStudy(name + QStringLiteral(".AIR"));
        ExpectSameValues(WindowTexts(), typed);
        EXPECT_EQ(Study.DataNotSaved, 0);
        EXPECT_EQ(Study.StudyTitle, QStringLiteral("Μελέτη ") + QString::fromLatin1(c.name));
        // Opening puts the study, byte for byte, into the work file in the program folder.
        EXPECT_EQ(ReadFileBytes(folder.file(QStringLiteral("PSY_RES.TMP"))), saved);

        // A recalculation of the opened study gives the same results.
        std::map<QString, QString> again;
        // The recalculation marks the opened study as unsaved, so leaving the results window
        // brings up a question this time.
        messages.answers = {MsgAnswer::No};   // leave without saving
        Calculate([&](FrmPSRes& res) { again = ResultTexts(res); });
        // Compared as exact text: a load that lost digits on its way through the file would show
        // up here in some result.
        EXPECT_EQ(again, results);
        EXPECT_EQ(ReadFileBytes(studies + name + QStringLiteral(".AIR")), saved);
    }
    // The windows closed by StartAgain were not taken for the end of the program.
    EXPECT_EQ(programEnded, 0);
}

// ------------------------------------------------------------ saving that goes wrong

namespace {

// A calculated summer study in watts, as the results window holds it.
void CalculatedStudy(StudyState& s, ResultsWindowState& w)
{
    // The flags do not share one value for yes: the season flags use 1, while LoadUnitWatt and
    // DataNotSaved use -1.
    s.IsSummer = 1;
    s.MetricUnits = 1;
    s.KindMixing = 1;
    // With "P" the figure given, 20, is a percentage. The 1234.5 beside it is the amount in
    // memory, and a save must not write it as if it had been typed.
    s.FreshAirKind = QStringLiteral("P");
    s.FreshAirGiven = 20;
    s.FreshAirAmount = 1234.5f;
    s.StudyTitle = QStringLiteral("Νέα μελέτη");
    s.LoadUnitName = QStringLiteral("WATT");
    s.LoadUnitWatt = -1;
    s.OutDB = 35;
    s.RoomDB = 25;
    s.SensLoad = 8598.6f;   // kcal/h, as the calculation keeps them
    s.LatLoad = 1719.7f;
    s.DataNotSaved = -1;
    w.StudyKindWord = QStringLiteral("AAA_NA");
    w.ResultsUnitCode = 0;
    // The same loads in watts, as typed. They differ from the kcal/h figures above on purpose, so
    // a test can tell which pair reached the disk.
    s.TypedSensLoad = 10000;
    s.TypedLatLoad = 2000;
}

// Runs `body` with writes limited to `bytes` per file, as on a full disk.
void WithFileSizeLimit(rlim_t bytes, const std::function<void()>& body)
{
    // Only the soft limit is lowered, so the process may raise it again afterwards. It holds for
    // each file the process writes while `body` runs, not just for the study.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default the signal sent for a write past the limit ends the process. With it ignored, the
    // write returns an error, which is what the save has to deal with.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    body();
    // The limit is lifted before the signal gets its old handling back, so no write can meet the
    // limit with the ending action in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
}

} // namespace

TEST_F(SaveOpenTest, SaveKeepsTheCalculationInMemoryAndTheLoadsAsTypedOnDisk)
{
    ResultsWindowState rw;
    CalculatedStudy(Study, rw);
    WriteFileBytes(studies + QStringLiteral("OLD.AIR"), "old study");
    WriteFileBytes(studies + QStringLiteral("OLD.SWL"), "companion");
    WriteFileBytes(studies + QStringLiteral("OLD.GND"), "companion");
    // Stands in for the file dialog and hands back a path without an extension. No dialog opens,
    // so the existing OLD.AIR is overwritten without a question.
    Entries.ShowStudyFileDialog = [this] { Study.FileName = studies + QStringLiteral("OLD"); };

    ASSERT_TRUE(SaveStudyFromResults(rw));
    EXPECT_EQ(Study.DataNotSaved, 0);
    // After a save, FileName names the title file and not the study file.
    EXPECT_EQ(Study.FileName, studies + QStringLiteral("OLD.TAS"));
    // The typed loads are exchanged for the calculated ones only in what goes to disk; the state
    // in memory stays in kcal/h, ready for further calculation.
    EXPECT_FLOAT_EQ(Study.SensLoad, 8598.6f);
    // The companion files belonged to the study that was overwritten and do not fit the new one,
    // so the save removes them.
    EXPECT_FALSE(QFile::exists(studies + QStringLiteral("OLD.SWL")));
    EXPECT_FALSE(QFile::exists(studies + QStringLiteral("OLD.GND")));

    StudyState onDisk;
    QString kind;
    int16_t code = -1;
    ASSERT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code, onDisk, studies + QStringLiteral("OLD.AIR")),
              RecordStatus::Ok);
    EXPECT_FLOAT_EQ(onDisk.SensLoad, 10000);
    EXPECT_FLOAT_EQ(onDisk.LatLoad, 2000);
    // For fresh air given as a percentage, the 20 goes into the percentage field and the amount is
    // stored as 0, although 1234.5 was in memory.
    EXPECT_FLOAT_EQ(onDisk.FreshAirAmount, 0);
    EXPECT_FLOAT_EQ(onDisk.FreshAirPercent, 20);
    StudyState work;
    // Called without a path, the reader takes its default work file. That one keeps the calculated
    // 8598.6, unlike the saved study with its 10000.
    ASSERT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code, work), RecordStatus::Ok);
    EXPECT_FLOAT_EQ(work.SensLoad, 8598.6f);
    EXPECT_EQ(ReadFileBytes(studies + QStringLiteral("OLD.TAS")),
              "\"" + platform::ToCp1253(QStringLiteral("Νέα μελέτη")) + "\"\r\n\"WATT\"\r\n");
}

// A title file left alone without its study is replaced only after the
// overwrite question of the own file dialog: No writes nothing, Yes the pair.
TEST_F(SaveOpenTest, ALoneTitleFileIsReplacedOnlyAfterTheOverwriteQuestion)
{
    ResultsWindowState rw;
    CalculatedStudy(Study, rw);
    const QString title = studies + QStringLiteral("E2.TAS");
    // Another title and another unit than the study being saved, so any write to this file would
    // change its bytes.
    const QByteArray lone = "\"" + platform::ToCp1253(QStringLiteral("Άλλη μελέτη")) + "\"\r\n\"KW\"\r\n";
    WriteFileBytes(title, lone);

    messages.answers = {MsgAnswer::No};
    {
        ModalScript modal{[](QDialog& d) {
            auto& own = dynamic_cast<FrmFileOS&>(d);
            own.TxtFileName->setText(QStringLiteral("E2"));
            own.CmdOK->click();
            // Answering No leads back to the open dialog, where another name could be typed. The
            // step then leaves by the exit button, which makes the whole save return false.
            ASSERT_TRUE(own.isVisible());
            own.CmdExit->click();
        }};
        EXPECT_FALSE(SaveStudyFromResults(rw));
        EXPECT_TRUE(modal.steps.empty());
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("!! Το Αρχείο αυτό, υπάρχει ήδη !!")));
    EXPECT_EQ(ReadFileBytes(title), lone);
    EXPECT_FALSE(QFile::exists(studies + QStringLiteral("E2.AIR")));
    EXPECT_EQ(Study.DataNotSaved, -1);

    messages.shown.clear();
    messages.answers = {MsgAnswer::Yes};
    {
        // The same study is saved again. It is still marked unsaved after the refusal, and the Yes
        // lets both files be written.
        ModalScript modal{SaveAs(QStringLiteral("E2"))};
        EXPECT_TRUE(SaveStudyFromResults(rw));
        EXPECT_TRUE(modal.steps.empty());
    }
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(ReadFileBytes(title), "\"" + platform::ToCp1253(QStringLiteral("Νέα μελέτη")) + "\"\r\n\"WATT\"\r\n");
    EXPECT_TRUE(QFile::exists(studies + QStringLiteral("E2.AIR")));
    EXPECT_EQ(Study.DataNotSaved, 0);
}

// Runs one save per way of failing and compares the folder before and after. A failure must leave
// the old files' bytes, the listing and the unsaved mark as they were; a cancelled save must do so
// without a message.
TEST_F(SaveOpenTest, FailedOrCancelledSaveLeavesTheOldStudyAndTheUnsavedMark)
{
    enum class Way { Cancelled, FullDisk, ReadOnlyFolder, FolderGone, TargetIsAFolder };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {{"cancelled", Way::Cancelled},           {"full disk", Way::FullDisk},
                          {"read-only folder", Way::ReadOnlyFolder}, {"folder gone", Way::FolderGone},
                          {"target is a folder", Way::TargetIsAFolder}};
    const QByteArray oldStudy = "old study";
    const QByteArray oldTitle = "\"old\"\r\n\"KCAL\"\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.way == Way::ReadOnlyFolder && geteuid() == 0)
            continue;   // folder permissions do not bind the superuser; the other rows still fail the writes
        // The folder is built anew for each row, so a row does not depend on what the one before
        // it left behind.
        QDir(studies).removeRecursively();
        QDir().mkpath(studies);
        WriteFileBytes(studies + QStringLiteral("OLD.AIR"), oldStudy);
        WriteFileBytes(studies + QStringLiteral("OLD.TAS"), oldTitle);
        WriteFileBytes(studies + QStringLiteral("OLD.SWL"), "companion");
        // A folder with the name of a study file, used as the target of the last row. It is made
        // in each row, so the starting contents are the same throughout.
        QDir().mkpath(studies + QStringLiteral("DIR.AIR"));
        // Hidden entries are listed too, so that a temporary file left by a failed save makes the
        // comparison below fail.
        const QStringList before = QDir(studies).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        ResetStudyState();
        UseEnglishSeparators();
        ResultsWindowState rw;
        CalculatedStudy(Study, rw);
        Study.FileName = QStringLiteral("/kept/previous.TAS");
        // "Escape" is the word the file dialog leaves in FileName when it was cancelled; the save
        // takes it as a cancel and not as a file name.
        const QString target = c.way == Way::Cancelled         ? QStringLiteral("Escape")
                               : c.way == Way::FolderGone      ? folder.file(QStringLiteral("gone/OLD"))
                               : c.way == Way::TargetIsAFolder ? studies + QStringLiteral("DIR.AIR")
                                                               : studies + QStringLiteral("OLD.AIR");
        Entries.ShowStudyFileDialog = [&] { Study.FileName = target; };
        messages.shown.clear();
        messages.answers = {MsgAnswer::OK};

        // Starts as true, so that the check below also fails if the save did not run at all.
        bool saved = true;
        if (c.way == Way::FullDisk) {
            // The new title file has 22 bytes, 14 for the quoted title line and 8 for "WATT", and
            // would fit under 64. The failure therefore comes from one of the longer writes.
            WithFileSizeLimit(64, [&] { saved = SaveStudyFromResults(rw); });
        } else if (c.way == Way::ReadOnlyFolder) {
            // Without write permission on the folder no file in it can be created, renamed or
            // removed. The permission is given back straight after the save, so the next row can
            // clear the folder.
            QFile::setPermissions(studies, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            saved = SaveStudyFromResults(rw);
            QFile::setPermissions(studies, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        } else {
            saved = SaveStudyFromResults(rw);
        }

        EXPECT_FALSE(saved);
        EXPECT_EQ(Study.DataNotSaved, -1);
        EXPECT_EQ(ReadFileBytes(studies + QStringLiteral("OLD.AIR")), oldStudy);
        EXPECT_EQ(ReadFileBytes(studies + QStringLiteral("OLD.TAS")), oldTitle);
        EXPECT_EQ(QDir(studies).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        if (c.way == Way::Cancelled) {
            EXPECT_TRUE(messages.shown.empty());
            // A cancelled save empties the file name, while a failed one puts back the name that
            // stood there before the dialog.
            EXPECT_EQ(Study.FileName, QString());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("ΔΕΝ ήταν δυνατή η αποθήκευση")));
            EXPECT_EQ(Study.FileName, QStringLiteral("/kept/previous.TAS"));
        }
    }
    // The OK scripted for each row is not used up where no message came, so what is left is
    // cleared.
    messages.answers.clear();
}

TEST_F(SaveOpenTest, UnderAFileSizeLimitTheStudyAndItsTitleAreBothOldOrBothNew)
{
    // The new study file is shorter than the old one and its title long: the
    // case in which putting the old study back under the same limit failed.
    ResultsWindowState rw;
    CalculatedStudy(Study, rw);
    // The title file then takes 90 bytes: 78 letters, two quotes and a line end, and 8 more for
    // "WATT".
    Study.StudyTitle = QString(78, QChar(0x039A));   // Κ..., one byte each on disk
    const QString study = studies + QStringLiteral("PAIR.AIR");
    const QString title = studies + QStringLiteral("PAIR.TAS");
    const QByteArray oldStudy(900, 'o'), oldTitle = "\"old\"\r\n\"KCAL\"\r\n";
    WriteFileBytes(study, oldStudy);
    WriteFileBytes(title, oldTitle);
    StudyState s = Study;
    // A save without a limit supplies the bytes that a successful save must produce in the loop
    // below.
    ASSERT_TRUE(WriteStudyFiles(study, rw, s));
    const QByteArray newStudy = ReadFileBytes(study), newTitle = ReadFileBytes(title);
    // Checks that the case is the one meant: with a limit between the two sizes the new study can
    // be written, but the 900 bytes of the old one could not be written again.
    ASSERT_LT(newStudy.size(), oldStudy.size());
    const QStringList listing = QDir(studies).entryList(QDir::Files | QDir::Hidden);
    // The loop adds 0, 37, 74 and so on up to 999, which together with the three values here makes
    // 31 limits, tried from the smallest up.
    std::set<qint64> limits = {177, 256, 512};
    for (qint64 l = 0; l <= 1000; l += 37)
        limits.insert(l);
    for (const qint64 limit : limits) {
        SCOPED_TRACE(testing::Message() << "room for " << limit << " bytes");
        // Both old files are put back before each limit, outside the limited save, so each round
        // starts from the same pair.
        WriteFileBytes(study, oldStudy);
        WriteFileBytes(title, oldTitle);
        const LimitedSave saved = SaveUnderFileSizeLimit(limit, [&] {
            StudyState copy = Study;
            return WriteStudyFiles(study, rw, copy);
        });
        // A child that died reports neither outcome, so the test stops here and does not take it
        // for a failed save.
        ASSERT_NE(saved, LimitedSave::ChildDied);
        // One flag decides what both files must hold. A new study beside an old title fails
        // whichever result was reported.
        const bool wasNew = saved == LimitedSave::Succeeded;
        EXPECT_EQ(ReadFileBytes(study), wasNew ? newStudy : oldStudy);
        EXPECT_EQ(ReadFileBytes(title), wasNew ? newTitle : oldTitle);
        EXPECT_EQ(QDir(studies).entryList(QDir::Files | QDir::Hidden), listing);
        // The journal serves only while a save is under way, so neither outcome may leave it in
        // the program folder.
        EXPECT_FALSE(QFile::exists(folder.file(kSaveJournalFile)));
    }
}

TEST_F(SaveOpenTest, APairThatCannotBePutBackIsToldAsItLiesOnDisk)
{
    using Step = platform::SaveTogetherStep;
    ResultsWindowState rw;
    CalculatedStudy(Study, rw);
    const QString study = studies + QStringLiteral("MIX.AIR");
    const QString title = studies + QStringLiteral("MIX.TAS");
    WriteFileBytes(study, "old study\r\n");
    WriteFileBytes(title, "\"old\"\r\n\"KCAL\"\r\n");
    Entries.ShowStudyFileDialog = [&] { Study.FileName = study; };
    // The title cannot take the place of the old one, and the study already
    // written cannot go back either.
    platform::SetSaveTogetherHook([](Step s, int i) {
        // Returning false makes a step fail. Index 0 is the study and 1 the title: the study is
        // renamed into place, the title's rename fails, and then putting the study back fails too.
        return !((s == Step::Rename && i == 1) || (s == Step::RollBack && i == 0));
    });
    ScriptedMessages messages{MsgAnswer::OK};
    EXPECT_FALSE(SaveStudyFromResults(rw));
    // The hook is global, so it is taken away before the checks; otherwise it would also fail the
    // saves of later tests.
    platform::SetSaveTogetherHook({});
    EXPECT_EQ(Study.DataNotSaved, -1);
    ASSERT_EQ(messages.shown.size(), 1u);
    const QString text = messages.shown[0].text;
    // The usual sentence that the old study stayed as it was would be untrue here, so the message
    // must not contain it.
    EXPECT_FALSE(text.contains(QStringLiteral("έμεινε όπως ήταν")));
    const QStringList lines = text.split(QChar(13));
    // The lines of the message are parted by a carriage return alone. The checks below read up to
    // index 7, so at least eight lines are required first.
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("... ΔΕΝ ήταν δυνατή η αποθήκευση της Μελέτης ..."));
    EXPECT_EQ(lines[2], QStringLiteral("Αιτία : ") + QFileInfo(title).absoluteFilePath() + QStringLiteral(": Δεν υπάρχει ελεύθερος χώρος στον δίσκο"));
    EXPECT_EQ(lines[3], QStringLiteral("... Τα Αρχεία ΔΕΝ ήταν δυνατό να επανέλθουν όπως ήταν ..."));
    EXPECT_EQ(lines[4], QStringLiteral("Στον δίσκο βρίσκονται τώρα :"));
    EXPECT_EQ(lines[5], QFileInfo(study).absoluteFilePath() + QStringLiteral("  :  το ΝΕΟ Αρχείο, αυτής της αποθήκευσης"));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("     (το Αρχείο που υπήρχε φυλάχτηκε ως : ")));
    EXPECT_EQ(lines[7], QFileInfo(title).absoluteFilePath() + QStringLiteral("  :  το Αρχείο που υπήρχε, όπως ήταν"));
    // And so it is.
    EXPECT_NE(ReadFileBytes(study), "old study\r\n");
    EXPECT_EQ(ReadFileBytes(title), "\"old\"\r\n\"KCAL\"\r\n");
    // Takes everything after the first " : " and drops the closing bracket: "(... : /tmp/a.old)"
    // gives "/tmp/a.old". The file at that path must hold the old study, so the user can really
    // find it where the message says.
    const QString kept = lines[6].section(QStringLiteral(" : "), 1).chopped(1);
    EXPECT_EQ(ReadFileBytes(kept), "old study\r\n");
}

// ------------------------------------------------------------ opening that goes wrong

TEST_F(SaveOpenTest, OpeningReadsWholeFilesUpgradesOlderLayoutsAndRefusesTheRest)
{
    StudyState study;
    ResultsWindowState rw;
    CalculatedStudy(study, rw);
    // The older layout does not keep this value. A study upgraded from it therefore comes back
    // with 0, while one of the current layout keeps 14.5.
    study.NewCoilDB = 14.5f;
    const QByteArray current = StudyResultsFileBytes(QStringLiteral("AAA_NA"), 0, study);
    const QByteArray older = StudyResultsFileBytes(QStringLiteral("AAA_NA"), 0, study, ResultsLayout::Older);
    // The expected bytes after an upgrade: the same study in the current layout, with 0 for the
    // value the older file could not supply.
    StudyState upgradedState = study;
    upgradedState.NewCoilDB = 0;
    const QByteArray upgraded = StudyResultsFileBytes(QStringLiteral("AAA_NA"), 0, upgradedState);
    StudyState winter = study;
    winter.IsSummer = 0;
    winter.IsWinter = 1;
    const QByteArray title = "\"" + platform::ToCp1253(QStringLiteral("Γραφεία")) + "\"\r\n\"KW\"\r\n";
    const QByteArray olderTitle = "\"" + platform::ToCp1253(QStringLiteral("Γραφεία")) + "\"\r\n";
    // Marks a file that is not to exist, which is a different case from "", a file that exists and
    // is empty.
    const QByteArray none = "<none>";

    struct Case {
        const char* name;
        QByteArray study, title;
        bool opened;
        QByteArray studyAfter, titleAfter;   // the files after the open
    };
    // Refused rows leave the last two fields empty, because the checks then compare the files with
    // their own starting bytes. The damaged studies are made from the good one: cut in half, cut
    // at the last comma, one item added, or a number turned into letters.
    const Case cases[] = {
        {"current", current, title, true, current, title},
        {"older study", older, title, true, upgraded, title},
        // The title alone is the older layout beside an older study; beside
        // a study of the current layout it is a title file that lost its
        // unit word ("KW" here), and is refused.
        {"older study and title", older, olderTitle, true, upgraded, olderTitle + "\"KCAL\"\r\n"},
        {"title cut after its first line", current, olderTitle, false, {}, {}},
        {"truncated", current.left(current.size() / 2), title, false, {}, {}},
        {"cut in record 14", current.left(current.lastIndexOf(',')), title, false, {}, {}},
        {"an item too many", current + "1\r\n", title, false, {}, {}},
        {"no number", QByteArray(current).replace("35", "xx"), title, false, {}, {}},
        {"empty", "", title, false, {}, {}},
        {"winter study", StudyResultsFileBytes(QStringLiteral("AAA_NA"), 0, winter), title, false, {}, {}},
        {"no title file", current, none, false, {}, {}},
        {"older study, no title file", older, none, false, {}, {}},
        {"empty title file", current, "", false, {}, {}},
        // A unit word that names no load unit leaves the loads' unit unknown:
        // damaged, beside a study of either layout.
        {"empty unit word", current, olderTitle + "\"\"\r\n", false, {}, {}},
        {"unknown unit word", current, olderTitle + "\"XYZ\"\r\n", false, {}, {}},
        {"unit word in small letters", current, olderTitle + "\"kw\"\r\n", false, {}, {}},
        {"older study, unknown unit word", older, olderTitle + "\"XYZ\"\r\n", false, {}, {}},
    };
    // A fixed time in the past, so any rewriting that does not restore it is noticed. An upgrade
    // changes the bytes of a file and must still keep this date.
    const QDateTime stamp(QDate(2023, 11, 2), QTime(8, 30, 0));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        // A value unlike the 35 in the file: after an open the box must show 35.0, after a refusal
        // still the 30 typed here.
        TypeIntoBox(w->TxtEnvDB, QStringLiteral("30"), w->CboKind);
        Study.DataNotSaved = -1;
        // Removed so that its presence after the open can only come from this row.
        QFile::remove(folder.file(QStringLiteral("PSY_RES.TMP")));
        const QString base = studies + QStringLiteral("case%1").arg(++n);
        const QString studyPath = base + QStringLiteral(".AIR"), titlePath = base + QStringLiteral(".TAS");
        WriteFileBytes(studyPath, c.study);
        if (c.title != none)
            WriteFileBytes(titlePath, c.title);
        for (const QString& path : {studyPath, titlePath}) {
            QFile file(path);
            // ExistingOnly keeps the stamping from creating a title file in the rows that are
            // meant to have none.
            if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
                file.setFileTime(stamp, QFileDevice::FileModificationTime);
        }
        messages.shown.clear();
        // Meant for the error message of a refused study. A successful open shows nothing, and the
        // answer is cleared there.
        messages.answers = {MsgAnswer::OK};

        // Damaged studies, and those without a title file, must be in the list as well, or this
        // could not select them.
        OpenStudy(QStringLiteral("case%1.AIR").arg(n));

        EXPECT_EQ(QFileInfo(studyPath).lastModified(), stamp);
        EXPECT_EQ(programEnded, 0);
        if (c.opened) {
            EXPECT_TRUE(messages.shown.empty());
            messages.answers.clear();
            EXPECT_EQ(ReadFileBytes(studyPath), c.studyAfter);
            EXPECT_EQ(ReadFileBytes(titlePath), c.titleAfter);
            EXPECT_EQ(QFileInfo(titlePath).lastModified(), stamp);
            EXPECT_EQ(ReadFileBytes(folder.file(QStringLiteral("PSY_RES.TMP"))), c.studyAfter);
            EXPECT_EQ(Study.DataNotSaved, 0);
            EXPECT_EQ(Study.StudyTitle, QStringLiteral("Γραφεία"));
            EXPECT_EQ(w->LblThema->text(), QStringLiteral("Γραφεία"));
            EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("35.0"));
            // The float read back can be compared exactly, since 14.5 has an exact binary form.
            EXPECT_EQ(Study.NewCoilDB, c.study == older ? 0.0f : 14.5f);
            // A title file without a unit word is taken as kcal/h, position 1 in the list; the
            // other opened rows say "KW", position 2.
            EXPECT_EQ(w->CboUnits->currentIndex(), c.title == olderTitle ? 1 : 2);
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Υπάρχει σοβαρό πρόβλημα")));
            EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
            EXPECT_EQ(ReadFileBytes(studyPath), c.study);
            // The marker doubles as the fallback for a missing file, so this also checks that a
            // refused open did not create a title file.
            EXPECT_EQ(ReadFileBytes(titlePath, none), c.title);
            EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("PSY_RES.TMP"))));
            // A refusal happens before anything of the study in the window is given up: its
            // values, its unsaved mark and its empty file name stay.
            EXPECT_EQ(Study.DataNotSaved, -1);
            EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("30"));
            EXPECT_EQ(Study.FileName, QString());
            EXPECT_TRUE(w->isVisible());
        }
    }
}

TEST_F(SaveOpenTest, CancelledOpenChangesNothing)
{
    TypeIntoBox(w->TxtEnvDB, QStringLiteral("30"), w->CboKind);
    // Closes the title list without a choice, as Escape would.
    ModalScript modal{[](QDialog& d) { d.reject(); }};
    w->CmdPSOpen->click();
    EXPECT_EQ(Study.FileName, QString());
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("30"));
    EXPECT_EQ(Study.FileDialogOpenMode, 0);
    EXPECT_EQ(Study.StudyJustOpened, -1);
}

TEST_F(SaveOpenTest, WinterStudyIsSavedWithItsOwnExtensionsAndItsLoadsAsCalculated)
{
    ResultsWindowState rw;
    CalculatedStudy(Study, rw);
    Study.IsSummer = 0;
    Study.IsWinter = 1;
    // Differs from the typed load of 10000 that CalculatedStudy sets, so the 5000 read back below
    // shows that a winter study is stored with its calculated load.
    Study.SensLoad = 5000;
    // The extension in small letters is accepted as it is: the study keeps the name ending in
    // .wir, and the title file beside it gets .TAW.
    Entries.ShowStudyFileDialog = [this] { Study.FileName = studies + QStringLiteral("Χειμώνας.wir"); };
    ASSERT_TRUE(SaveStudyFromResults(rw));
    EXPECT_EQ(Study.FilePattern, QStringLiteral("*.WIR"));
    EXPECT_EQ(Study.FileName, studies + QStringLiteral("Χειμώνας.TAW"));
    StudyState onDisk;
    QString kind;
    int16_t code = -1;
    ASSERT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code, onDisk, studies + QStringLiteral("Χειμώνας.wir")),
              RecordStatus::Ok);
    EXPECT_FLOAT_EQ(onDisk.SensLoad, 5000);

    // And it opens as a winter study, not as a summer one.
    EXPECT_EQ(ReadStudyForOpen(studies + QStringLiteral("Χειμώνας.wir"), QStringLiteral("*.WIR")).status,
              OpenedStudy::Status::Ok);
    // The file is sound, but the pattern asks for a summer study and the season stored inside says
    // winter, so the study file is refused.
    EXPECT_EQ(ReadStudyForOpen(studies + QStringLiteral("Χειμώνας.wir"), QStringLiteral("*.AIR")).status,
              OpenedStudy::Status::StudyFileRefused);
}

TEST_F(SaveOpenTest, DiskFillingUpAtAnyPointOfTheSaveKeepsTheOldStudy)
{
    ResultsWindowState rw;
    CalculatedStudy(Study, rw);
    const QString path = studies + QStringLiteral("FULL.AIR");
    // The journal line of the save, which records both files' contents,
    // may be longer than the study.
    ExpectFullDiskKeepsTheOldFile(
        path, "old study",
        [&] {
            // Each try starts from a fresh copy of the state, so one failed save cannot influence
            // the next.
            StudyState s = Study;
            return WriteStudyFiles(path, rw, s);
        },
        false, 4096);
}

TEST_F(SaveOpenTest, TitleFileThatCannotBeWrittenPutsTheOldStudyBack)
{
    ResultsWindowState rw;
    CalculatedStudy(Study, rw);
    WriteFileBytes(studies + QStringLiteral("T.AIR"), "old study");
    ASSERT_TRUE(QDir().mkpath(studies + QStringLiteral("T.TAS")));   // no file can take its place
    // The study has to go back to its old bytes, since a new study beside a missing title would be
    // a broken pair.
    EXPECT_FALSE(WriteStudyFiles(studies + QStringLiteral("T.AIR"), rw, Study));
    EXPECT_EQ(ReadFileBytes(studies + QStringLiteral("T.AIR")), "old study");
    // A new study whose title file cannot be written leaves no study file.
    ASSERT_TRUE(QDir().mkpath(studies + QStringLiteral("V.TAS")));
    // With no earlier study to put back, undoing the save means removing the study file again. The
    // listing below therefore still shows T.AIR alone.
    EXPECT_FALSE(WriteStudyFiles(studies + QStringLiteral("V.AIR"), rw, Study));
    EXPECT_EQ(QDir(studies).entryList({"*.AIR"}, QDir::Files), QStringList{"T.AIR"});
}
