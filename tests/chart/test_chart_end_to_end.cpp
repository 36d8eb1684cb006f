// From the start of the program to the chart: the season choice, a metric
// study typed in the summer window, the calculation, the results window, the
// chart button; then the results switched to English units and the chart
// shown again with the same states in °F.
#include "ChartFixture.h"
#include "StartupFlowFixture.h"
#include "SummerStudyFixture.h"
#include "chart/ChartEntries.h"
#include "chart/frmPsyDrawForm.h"
#include "psychro/Units.h"
#include "results/FrmPSRes.h"
#include "results/ResultsEntries.h"
#include "shell/Entries.h"
#include "shell/FrmPSSW.h"
#include "shell/Numbers.h"
#include "shell/Startup.h"
#include "shell/StudyState.h"
#include "summer/FrmPsyDat.h"
#include "summer/SummerEntries.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class ChartEndToEndTest : public StartupFlowTest {
protected:
    void SetUp() override
    {
        StartupFlowTest::SetUp();
        PsyDraw = PsyDrawModule{};
        RegisterChartEntries();
        WriteFileBytes(folder.file(kChartTableFile), GeneratedTable());
    }
    void TearDown() override
    {
        StartupFlowTest::TearDown();
        PsyDraw = PsyDrawModule{};
    }

    // What a chart window showed.
    struct Shown {
        QStringList captions;
        ChartProcessRecord process;
        QString tempUnit;
        QRgb atN = 0;
    };
    static Shown Look(frmPsyDrawForm& w)
    {
        QApplication::processEvents();
        Shown s;
        for (const char* name : {"lblTempDL", "lblTempWL", "lblAbsHumL", "lblEnthL"})
            s.captions << w.findChild<QLabel*>(QLatin1String(name))->text();
        s.process = PsyDraw.ChartProcess;
        s.tempUnit = PsyDraw.ChartTempUnit;
        float x0, y0, x1, y1;
        w.PixelToChart(0, 0, x0, y0);
        w.PixelToChart(1, 1, x1, y1);
        const ChartPoint& n = s.process.N;
        s.atN = w.ChartImage().pixel(static_cast<int>(std::round((n.DryBulb - x0) / (x1 - x0))),
                                     static_cast<int>(std::round((n.AbsHum - y0) / (y1 - y0))));
        return s;
    }
};

} // namespace

TEST_F(ChartEndToEndTest, ChartShowsTheStudyOnTheScreenInEitherUnits)
{
    Shown metric, english;
    QString resultsBefore, resultsAfter;
    ModalScript modal{
        ChooseSummerSeason,
        // The results window: the chart, then English units and the chart again.
        [&](QDialog& d) {
            auto& res = dynamic_cast<FrmPSRes&>(d);
            resultsBefore = res.TxtDB_M->text() + " " + res.TxtWB_M->text();
            res.CmdPSPlot->click();
            EXPECT_EQ(res.TxtDB_M->text() + " " + res.TxtWB_M->text(), resultsBefore);   // unchanged by the chart
            res.CmdUnitsR->click();
            resultsAfter = res.TxtDB_M->text() + " " + res.TxtWB_M->text();
            res.CmdPSPlot->click();
            res.CmdRData->click();
        },
        // The two chart windows the results window opens.
        [&](QDialog& d) { metric = Look(dynamic_cast<frmPsyDrawForm&>(d)); },
        [&](QDialog& d) { english = Look(dynamic_cast<frmPsyDrawForm&>(d)); },
    };

    ASSERT_EQ(RunStartupFlow(), StartupResult::StudyWindowOpened);
    FrmPsyDat* w = FrmPsyDat::Instance();
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    w->CboUnits->setCurrentIndex(1);   // kcal/h with °C
    TypeIntoBox(w->TxtEnvDB, QStringLiteral("35"), w->CboKind);
    w->CmdWBn->click();
    TypeIntoBox(w->TxtEnvWB, QStringLiteral("24"), w->TxtSpaDB);
    TypeIntoBox(w->TxtSpaDB, QStringLiteral("25"), w->CboKind);
    w->CmdWBx->click();
    TypeIntoBox(w->TxtSpaWB, QStringLiteral("18,5"), w->TxtSens);
    TypeIntoBox(w->TxtSens, QStringLiteral("25000"), w->TxtLat);
    TypeIntoBox(w->TxtLat, QStringLiteral("5000"), w->TxtAmount);
    TypeIntoBox(w->TxtAmount, QStringLiteral("1700"), w->CboKind);

    messages.answers = {MsgAnswer::No};   // unsaved study: back without saving
    w->CmdVantora->click();
    ASSERT_TRUE(modal.steps.empty());
    ASSERT_EQ(modal.shown, (std::vector<QString>{"FrmPSSW", "FrmPSRes", "frmPsyDrawForm", "frmPsyDrawForm"}));

    EXPECT_EQ(metric.tempUnit, "C");
    EXPECT_EQ(metric.captions, QStringList({"Θερμοκρασία Ξηρού Θεμομέτρου, °C", "Θερμοκρασία Υγρού Θερμομέτρου, °C",
                                            "Απόλυτη Υγρασία, gr/Kg", "Ενθαλπία, KJ/Kg"}));
    EXPECT_EQ(english.tempUnit, "F");
    EXPECT_EQ(english.captions, QStringList({"Θερμοκρασία Ξηρού Θεμομέτρου, °F", "Θερμοκρασία Υγρού Θερμομέτρου, °F",
                                             "Απόλυτη Υγρασία, Grain/Lb", "Ενθαλπία, Btu/Lb"}));
    EXPECT_NE(resultsAfter, resultsBefore);

    // The chart shows the study on the screen: the same states in both units.
    EXPECT_EQ(metric.process.Kind, 1);
    EXPECT_EQ(metric.process.N.DryBulb, 35);
    EXPECT_EQ(metric.process.N.WetBulb, 24);
    EXPECT_EQ(metric.process.X.DryBulb, 25);
    EXPECT_EQ(english.process.Kind, 1);
    const ChartPoint* m[] = {&metric.process.N, &metric.process.M, &metric.process.T, &metric.process.X,
                             &metric.process.ADP};
    const ChartPoint* e[] = {&english.process.N, &english.process.M, &english.process.T, &english.process.X,
                             &english.process.ADP};
    // The English view is the study calculated in °F; the metric one holds
    // its temperatures to 0.1 °C (0.09 °F).
    for (size_t i = 0; i < std::size(m); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(e[i]->DryBulb, psychro::FahrenheitFromCelsius(m[i]->DryBulb), 0.1);
        EXPECT_NEAR(e[i]->WetBulb, psychro::FahrenheitFromCelsius(m[i]->WetBulb), 0.1);
        // 1 g/kg is 7 grains per pound.
        EXPECT_NEAR(e[i]->AbsHum, 7 * m[i]->AbsHum, 0.01 * 7 * m[i]->AbsHum + 0.2);
    }
    EXPECT_EQ(metric.atN, 0xff0000ff);
    EXPECT_EQ(english.atN, 0xff0000ff);
}
