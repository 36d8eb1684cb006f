// A winter study from the start of the program: the season choice, the study
// typed in the winter window, the calculation, the results window in both
// unit systems, the chart, saving the study; then the program started again
// and the study opened, the window showing what was saved.
#include "WinterWindowFixture.h"
#include "chart/ChartEntries.h"
#include "chart/PsyDraw.h"
#include "chart/frmPsyDrawForm.h"
#include "results/FrmPSRes.h"
#include "results/ResultsEntries.h"
#include "shell/FrmPSSW.h"
#include "shell/Numbers.h"
#include "shell/Startup.h"
#include "winter/WinterEntries.h"

#include <QDir>

namespace {

class WinterEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        UseGreekSeparators();
        Study.StudyTitle = QStringLiteral("Κατοικία χειμώνα");
        FrmPsyDaW::SetProgramEndHandler([] {});
        RegisterWinterEntries();
        RegisterResultsEntries();
        RegisterChartEntries();
        PsyDraw = PsyDrawModule{};
        WriteFileBytes(folder.file(QStringLiteral("Data.dat")), ReadFileBytes(QStringLiteral(VANTORA_CHART_TABLE)));
        studyPath = folder.file(QStringLiteral("Κατοικία.WIR"));
        Entries.ShowStudyFileDialog = [this] { Study.FileName = studyPath; };
    }
    void TearDown() override
    {
        CloseWindow();
        FrmPsyDaW::SetProgramEndHandler({});
        Entries = WindowEntries{};
        PsyDraw = PsyDrawModule{};
    }

    static void CloseWindow()
    {
        if (FrmPsyDaW* w = FrmPsyDaW::Instance()) {
            Study.SeasonChanging = -1;
            w->close();
            QApplication::processEvents();
        }
    }

    // Starts the program with the winter season chosen.
    FrmPsyDaW* Start(ModalScript& modal)
    {
        modal.steps.push_front([](QDialog& d) {
            auto& season = dynamic_cast<FrmPSSW&>(d);
            season.OptWinter->setChecked(true);
            season.SSCommand1->click();
        });
        EXPECT_EQ(RunStartupFlow(), StartupResult::StudyWindowOpened);
        FrmPsyDaW* w = FrmPsyDaW::Instance();
        if (w) {
            QApplication::setActiveWindow(w);
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }

    TestFolder folder;
    ScriptedMessages messages;
    QString studyPath;
};

QStringList Texts(const FrmPsyDaW& w)
{
    QStringList t;
    for (QLineEdit* box : {w.TxtEnvDB, w.TxtEnvWB, w.TxtEnvRH, w.TxtSpaDB, w.TxtSpaWB, w.TxtSpaRH, w.TxtSens,
                           w.TxtAmount, w.TxtSF})
        t << box->text();
    t << w.CboUnits->currentText() << w.CboKind->currentText() << w.CboKindy->currentText() << w.LblThema->text();
    return t;
}

} // namespace

TEST_F(WinterEndToEndTest, StudyFromTheStartToTheChartSavedAndOpenedAgain)
{
    QStringList metric, english;
    ChartProcessRecord chart;
    QString chartUnit;
    ModalScript modal{
        // The results window: both unit systems, the chart, the save, back.
        [&](QDialog& d) {
            auto& res = dynamic_cast<FrmPSRes&>(d);
            EXPECT_FALSE(FrmPsyDaW::Instance()->isVisible());   // hidden while the results are shown
            metric << res.TxtDB_M->text() << res.TxtDB_T->text() << res.TxtFlowRate->text() << res.TxtDBMUn->text();
            res.CmdUnitsR->click();
            english << res.TxtDB_M->text() << res.TxtDB_T->text() << res.TxtFlowRate->text() << res.TxtDBMUn->text();
            res.CmdPSPlot->click();
            res.CmdUnitsR->click();   // saved as calculated, in metric units
            res.CmdSaveR->click();
            res.CmdRData->click();
        },
        [&](QDialog& d) {
            dynamic_cast<frmPsyDrawForm&>(d);
            chart = PsyDraw.ChartProcess;
            chartUnit = PsyDraw.ChartTempUnit;
        },
    };
    FrmPsyDaW* w = Start(modal);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LblThema->text(), QStringLiteral("Κατοικία χειμώνα"));

    // kcal/h, -2 °C at 80 % outdoors, 21 °C at 45 % in the rooms, 20000 kcal/h,
    // 500 m³/h of fresh air, the summer unit with 3400 m³/h.
    TypedWinterStudy t;
    t.units = 1;
    t.envDB = "-2";
    t.spaDB = "21";
    t.spaRH = "45";
    t.sens = "20000";
    t.amount = "500";
    t.summerFlow = "3400";
    TypeWinterStudy(*w, t);
    const QStringList typed = Texts(*w);
    w->CmdVantora->click();
    ASSERT_TRUE(modal.steps.empty());
    EXPECT_EQ(modal.shown, (std::vector<QString>{"FrmPSSW", "FrmPSRes", "frmPsyDrawForm"}));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(w->isVisible());   // shown again by the back button
    QDir().mkpath(QStringLiteral(VANTORA_SCREENSHOTS));
    EXPECT_TRUE(w->grab().save(QStringLiteral(VANTORA_SCREENSHOTS "/winter_window.png")));

    // The results in °C and m³/h, then in °F and CFM: the same states.
    ASSERT_EQ(metric.size(), 4);
    ASSERT_EQ(english.size(), 4);
    EXPECT_EQ(metric[3], QStringLiteral("[°C]"));
    EXPECT_EQ(english[3], QStringLiteral("[°F]"));
    for (int i : {0, 1}) {
        const double c = ParseNumber(metric[i]), f = ParseNumber(english[i]);
        EXPECT_NEAR(f, c * 9 / 5 + 32, 0.1) << i;
    }
    EXPECT_EQ(metric[2], QStringLiteral("3.400,0"));   // the summer unit's air flow
    EXPECT_EQ(english[2], QStringLiteral("2.000,0"));
    const double mix = ParseNumber(metric[0]), coil = ParseNumber(metric[1]);
    EXPECT_GT(mix, -2.0);   // between the outdoor and the room air
    EXPECT_LT(mix, 21.0);
    EXPECT_GT(coil, 21.0);  // the coil heats above the room

    // The chart shows the winter process.
    EXPECT_EQ(chart.Kind, 3);
    EXPECT_EQ(chartUnit, QStringLiteral("F"));   // the results were in English units then
    EXPECT_NEAR(chart.N.DryBulb, 28.4, 0.1);
    EXPECT_NEAR(chart.X.DryBulb, 69.8, 0.1);

    // Saved with its title file.
    ASSERT_TRUE(QFile::exists(studyPath));
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("Κατοικία.TAW"))));
    EXPECT_EQ(Study.DataNotSaved, 0);

    // The program again: a new window opens the study and shows what was saved.
    CloseWindow();
    ResetStudyState();
    UseGreekSeparators();
    ModalScript again;
    w = Start(again);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TxtEnvDB->text(), QString());
    w->CmdPSOpen->click();
    EXPECT_TRUE(messages.shown.empty());
    const QStringList opened = Texts(*w);
    const QStringList expected = {"-2,0",  typed[1], "80,0", "21,0", typed[4], "45,0", "20.000,00", "500,0",
                                  "3.400,0", typed[9], typed[10], typed[11], "Κατοικία χειμώνα"};
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(Study.LoadUnitName, QStringLiteral("KCAL"));
    EXPECT_EQ(Study.StudyJustOpened, -1);
    EXPECT_FLOAT_EQ(Study.LoadCache[0], 20000.0f);
    EXPECT_FLOAT_EQ(Study.SummerFlowCacheM3h, 3400.0f);
    EXPECT_EQ(ReadFileBytes(StudyResultsFilePath()), ReadFileBytes(studyPath));

}
