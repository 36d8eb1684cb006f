// Opening a winter study: the study and its title file read whole, put on
// the window's lists and boxes in the study's own units, and the caches
// filled from them; older layouts, damaged files and missing title files.
#include "WinterWindowFixture.h"
#include "platform/CodePage1253.h"
#include "shell/Numbers.h"
#include "shell/StudyTitleFile.h"
#include "winter/WinterCalc.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

class WinterOpenTest : public WinterWindowTest {
protected:
    // Calculates the study through the window and keeps it as `name`.WIR with
    // its title file; the window is then cleared for the open.
    QString SaveStudy(const TypedWinterStudy& t, const QString& name, const QString& unitWord)
    {
        TypeWinterStudy(*w, t);
        w->CmdVantora->click();
        EXPECT_EQ(results.status, RecordStatus::Ok);
        const QString path = folder.file(name + QStringLiteral(".WIR"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(StudyResultsFilePath(), path));
        EXPECT_TRUE(WriteStudyTitleFile(folder.file(name + QStringLiteral(".TAW")), QStringLiteral("Γραφεία ") + name,
                                        unitWord));
        w->TxtWait->hide();
        return path;
    }

    void Open(const QString& path)
    {
        Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
        w->CmdPSOpen->click();
    }

    QStringList Boxes() const
    {
        QStringList t;
        for (QLineEdit* box : {w->TxtEnvDB, w->TxtEnvWB, w->TxtEnvRH, w->TxtSpaDB, w->TxtSpaWB, w->TxtSpaRH,
                               w->TxtSens, w->TxtAmount, w->TxtSF})
            t << box->text();
        t << w->CboPerC->currentText() << w->CboTo->currentText();
        return t;
    }
};

} // namespace

TEST_F(WinterOpenTest, StudiesOpenAsTheyWereTypedInEveryKindOfUnit)
{
    struct Case {
        const char* name;
        TypedWinterStudy typed;
        const char* unitWord;
        bool percent;
        QStringList shown;   // the boxes, the percentage and the coil temperature
        int kindy;
    };
    TypedWinterStudy fahrenheit;   // the same unit in °F
    TypedWinterStudy watts;        // another unit at 45 °C, in watts
    watts.units = 0;
    watts.envDB = "-5";
    watts.spaDB = "20";
    watts.sens = "10000";
    watts.amount = "300";
    watts.sameUnit = false;
    TypedWinterStudy tons = watts;   // fresh air as a percentage, in tons
    tons.units = 3;
    tons.sens = "3";
    const Case cases[] = {
        {"F", fahrenheit, "BTU", false, {}, 1},
        {"W", watts, "WATT", false, {}, 0},
        {"RT", tons, "RT", true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypedWinterStudy t = c.typed;
        const QString path = [&] {
            if (!c.percent) return SaveStudy(t, QString::fromLatin1(c.name), QString::fromLatin1(c.unitWord));
            // The percentage is chosen on the window before the calculation.
            TypeWinterStudy(*w, t);
            w->OptPerCent->click();
            w->CboPerC->setEditText(QStringLiteral("20"));
            w->CmdVantora->click();
            const QString p = folder.file(QStringLiteral("RT.WIR"));
            EXPECT_TRUE(QFile::copy(StudyResultsFilePath(), p));
            EXPECT_TRUE(WriteStudyTitleFile(folder.file(QStringLiteral("RT.TAW")), QStringLiteral("Γραφεία RT"),
                                            QStringLiteral("RT")));
            w->TxtWait->hide();
            return p;
        }();
        const QStringList typed = Boxes();

        // Another study on the window, in the other unit system.
        w->CboUnits->setCurrentIndex(c.typed.units == 5 ? 1 : 5);
        for (QLineEdit* box : {w->TxtEnvDB, w->TxtSpaDB, w->TxtSens}) box->setText(QStringLiteral("7"));
        Open(path);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(w->CboUnits->currentIndex(), c.typed.units);
        EXPECT_EQ(w->CboKindy->currentIndex(), c.kindy);
        EXPECT_EQ(w->OptPerCent->isChecked(), c.percent);
        EXPECT_EQ(w->LblThema->text(), QStringLiteral("Γραφεία ") + QString::fromLatin1(c.name));
        const QStringList shown = Boxes();
        // What was typed comes back, with one decimal (two for tons).
        for (int i : {0, 2, 3, 5, 6, 7, 8}) {
            if (typed[i].isEmpty()) {
                EXPECT_EQ(shown[i], QString()) << i;
                continue;
            }
            EXPECT_NEAR(ParseNumber(shown[i]), ParseNumber(typed[i]), 0.0051) << i << " " << shown[i].toStdString();
        }
        EXPECT_EQ(shown[1], typed[1]);
        EXPECT_EQ(shown[4], typed[4]);
        if (c.kindy == 0) {
            EXPECT_EQ(shown[10], QStringLiteral("45"));
        }
        if (c.percent) {
            EXPECT_EQ(shown[9], QStringLiteral("20.0"));
            EXPECT_EQ(shown[7], QString());
            EXPECT_EQ(shown[6], QStringLiteral("3.00"));
        }
        // The caches follow the boxes, so a change of unit shows the same study.
        const float sens = Study.LoadCache[2];
        w->CboUnits->setCurrentIndex(c.typed.units == 0 ? 1 : 0);
        w->CboUnits->setCurrentIndex(c.typed.units);
        EXPECT_EQ(Study.LoadCache[2], sens);
        EXPECT_EQ(Study.StudyJustOpened, -1);
        EXPECT_EQ(Study.FileDialogOpenMode, 0);
    }
}

TEST_F(WinterOpenTest, StudySavedInTheOtherUnitSystemOpensInItsOwnUnits)
{
    // A metric study whose results were saved while they showed English
    // units: the file holds °F, CFM and Btu/h.
    TypedWinterStudy t;
    t.units = 1;
    t.envDB = "-2";
    t.spaDB = "21";
    t.sens = "20000";
    t.summerFlow = "3400";
    TypeWinterStudy(*w, t);
    w->CmdVantora->click();
    ResultsFileContents f = ReadResultsFile();
    winter::Convert_British(f.s);   // as the results window's switch leaves it
    f.s.MetricUnits = 0;
    const QString path = folder.file(QStringLiteral("English.WIR"));
    ASSERT_TRUE(WriteStudyResultsFile(f.kind, 1, f.s, path));
    ASSERT_TRUE(WriteStudyTitleFile(folder.file(QStringLiteral("English.TAW")), QStringLiteral("Αγγλικές"),
                                    QStringLiteral("KCAL")));
    Open(path);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(w->CboUnits->currentIndex(), 5);
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("28.4"));
    EXPECT_EQ(w->TxtSF->text(), QStringLiteral("2,000.0"));
    EXPECT_EQ(w->TxtDBUnits->text(), QStringLiteral("[°F]"));
}

TEST_F(WinterOpenTest, OlderDamagedAndUntitledStudiesAndACancelledDialog)
{
    const QString path = SaveStudy({}, QStringLiteral("Παλιά"), QStringLiteral("BTU"));
    ResultsFileContents saved = ReadResultsFile(path);
    ASSERT_EQ(saved.status, RecordStatus::Ok);

    // What a refused open must leave as it was: the window, the state, files.
    w->CboUnits->setCurrentIndex(1);
    TypedWinterStudy current;
    current.units = 1;
    current.envDB = "-1";
    current.spaDB = "22";
    TypeWinterStudy(*w, current);
    const QStringList before = Boxes();
    Study.StudyTitle = QStringLiteral("Τρέχουσα");
    const QByteArray workFile = ReadFileBytes(StudyResultsFilePath());

    const QString truncated = folder.file(QStringLiteral("Κομμένη.WIR"));
    const QByteArray whole = ReadFileBytes(path);
    WriteFileBytes(truncated, whole.left(whole.size() * 2 / 3));
    ASSERT_TRUE(WriteStudyTitleFile(folder.file(QStringLiteral("Κομμένη.TAW")), QStringLiteral("x"), QStringLiteral("BTU")));
    const QString untitled = folder.file(QStringLiteral("Χωρίς.WIR"));
    WriteFileBytes(untitled, whole);

    for (const QString& bad : {truncated, untitled}) {
        SCOPED_TRACE(bad.toStdString());
        const QByteArray bytes = ReadFileBytes(bad);
        const QDateTime time = QFileInfo(bad).lastModified();
        Answer({MsgAnswer::OK});
        Open(bad);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Υπάρχει σοβαρό πρόβλημα στο εν λόγω Αρχείο")));
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(programEnded, 0);   // the window stays
        EXPECT_EQ(Boxes(), before);
        EXPECT_EQ(Study.StudyTitle, QStringLiteral("Τρέχουσα"));
        EXPECT_EQ(Study.LoadUnitName, QStringLiteral("KCAL"));
        EXPECT_EQ(ReadFileBytes(bad), bytes);
        EXPECT_EQ(QFileInfo(bad).lastModified(), time);
        EXPECT_EQ(ReadFileBytes(StudyResultsFilePath()), workFile);
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Χωρίς.TAW"))));
    }

    // A cancelled dialog reads and writes nothing.
    Answer({});
    Entries.ShowStudyFileDialog = [] { Study.FileName = kEscapePath; };
    w->CmdPSOpen->click();
    EXPECT_EQ(Study.FileName, QString());
    EXPECT_EQ(Boxes(), before);
    EXPECT_EQ(ReadFileBytes(StudyResultsFilePath()), workFile);

    // The older layout: record 13 without the new coil point. It opens, with
    // its values, and its date and time are kept.
    const QString older = folder.file(QStringLiteral("Παλαιά.WIR"));
    ASSERT_TRUE(WriteStudyResultsFile(saved.kind, saved.unitCode, saved.s, older, ResultsLayout::Older));
    ASSERT_TRUE(WriteStudyTitleFile(folder.file(QStringLiteral("Παλαιά.TAW")), QStringLiteral("Παλαιά μελέτη"),
                                    QStringLiteral("BTU")));
    const QDateTime time = QFileInfo(older).lastModified().addSecs(-3600);
    {
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    Open(older);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(w->LblThema->text(), QStringLiteral("Παλαιά μελέτη"));
    EXPECT_EQ(w->CboUnits->currentIndex(), 5);
    EXPECT_EQ(ParseNumber(w->TxtEnvDB->text()), 32.0);
    EXPECT_EQ(ParseNumber(w->TxtSF->text()), 500.0);
    EXPECT_EQ(QFileInfo(older).lastModified().toSecsSinceEpoch(), time.toSecsSinceEpoch());
    EXPECT_EQ(ReadResultsFile(older).status, RecordStatus::Ok);
    EXPECT_EQ(ReadFileBytes(StudyResultsFilePath()), ReadFileBytes(older));
}
