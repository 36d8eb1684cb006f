// The read-out under the mouse against the psychrometric kernel and against
// what the results window shows for the states of real studies, in both
// seasons and both unit systems.
#include "ChartOverResultsFixture.h"
#include "StudyTestSupport.h"
#include "chart/ChartEntries.h"
#include "chart/frmPsyDrawForm.h"
#include "results/FrmPSRes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include "StudyTestSupport.h"
#include "chart/ChartReadout.h"
#include "platform/MessageBox.h"
#include "psychro/Psychro.h"
#include "psychro/Units.h"
#include "results/ChartHandOff.h"
#include "results/ResultsReading.h"
#include "results/ResultsState.h"
#include "results/ResultsUnits.h"
#include "shell/Numbers.h"
#include "summer/SummerCalc.h"
#include "summer/SummerPsychro.h"
#include "summer/SummerSoundness.h"
#include "winter/WinterChecks.h"
#include "winter/WinterStudyFixture.h"

#include <random>

namespace {

// The moist air of dry bulb t (°F) and humidity ratio w as a table of
// properties gives it, in double precision.
double EnthalpyBtulb(double tF, double w) { return 0.24 * tF + w * (1060.5 + 0.45 * tF); }

// A chart drawn at 1200 x 800 for a request, with the request's season.
struct RequestChart {
    PsyDrawModule m = LoadedModule();
    std::unique_ptr<DrawnChart> chart;
    explicit RequestChart(const ChartRequest& r)
    {
        SetDiagramProcess(r.Process, m);
        m.WinterStudy = r.Winter;
        chart = std::make_unique<DrawnChart>(m, 1200, 800, r.Units, r.Tmin, r.Tmax, r.Xmax);
    }
};

// Each point of the chart reads the moist air of its dry bulb and humidity:
// the enthalpy of the air (0.24 t + W (1060.5 + 0.45 t) Btu/lb; metric in
// kJ/kg by the program's factors), a wet bulb not above the dry bulb whose
// psychrometer equation gives the air's vapour pressure, and its relative
// humidity.
TEST(ChartReadout, TheKernelsMoistAirAcrossTheChart)
{
    for (int32_t units : {0, 1})
        for (bool winter : {false, true}) {
            SCOPED_TRACE(testing::Message() << "units " << units << " winter " << winter);
            PsyDrawModule m = LoadedModule();
            m.WinterStudy = winter;
            DrawnChart chart(m, 1200, 800, units, units ? 9 : -13, units ? (winter ? 149 : 129) : (winter ? 65 : 54),
                             units ? 420 : 60);
            ASSERT_TRUE(chart.drawn);
            const double toF = units ? 1 : 9.0 / 5.0;
            int checked = 0;
            for (double x = m.ChartTmin; x <= m.ChartTmax; x += (m.ChartTmax - m.ChartTmin) / 37.0)
                for (double y = 0.25; y <= m.ChartHumMax; y += m.ChartHumMax / 23.0) {
                    const ChartReadoutValues v = ReadOutValues(m, static_cast<float>(x), static_cast<float>(y));
                    const double tF = units ? static_cast<float>(x) : static_cast<float>(x) * toF + 32;
                    const double w = static_cast<float>(y) / (units ? 7000.0 : 1000.0);
                    const double h = EnthalpyBtulb(tF, w);
                    EXPECT_NEAR(v.Enthalpy, units ? h : h * psychro::kKcalkgPerBtulb * psychro::kKjPerKcal, 0.01);
                    const double ps = psychro::FindSatPressure(static_cast<float>(tF), psychro::SaturationTable::To150);
                    const double pv = 29.921 * w / (53.276 / 85.6 + w);
                    if (pv > ps * 1.0001) {
                        EXPECT_FALSE(v.WetBulb) << x << " " << y;   // above saturation: no state
                        EXPECT_FALSE(v.RelHum);
                        continue;
                    }
                    ++checked;
                    ASSERT_TRUE(v.WetBulb && v.RelHum) << x << " " << y;
                    EXPECT_NEAR(*v.RelHum, 100 * pv / ps, 0.01);
                    EXPECT_LE(*v.WetBulb, x + 1e-6);
                    const float wbF = static_cast<float>(units ? *v.WetBulb : *v.WetBulb * toF + 32);
                    const float psW = psychro::FindSatPressure(wbF, psychro::SaturationTable::To150);
                    EXPECT_NEAR(psychro::Carrier(static_cast<float>(tF), wbF, psW), pv, 0.0051) << x << " " << y;
                }
            EXPECT_GT(checked, 300);
        }
}

// Half a unit of the read-out's last digit and of the results window's.
constexpr double kDisplayRounding = 0.05 + 0.005 + 1e-9;

// One calculated study: the chart drawn from the results window's hand-off;
// over M and the air leaving the unit the read-out shows, to display
// rounding, the enthalpy and wet bulb the results window shows; over the
// outdoor air and the room's, the relative humidity the window shows rounded
// to the read-out's whole percent (the window's "80.0", never "79%").
void ExpectReadOutAsTheResults(const StudyState& s, int16_t code, const std::string& at)
{
    ResultsWindowState w;
    w.ResultsUnitCode = code;
    const ChartRequest request = ChartRequestForResults(s, w);
    RequestChart drawn(request);
    ASSERT_TRUE(drawn.chart->drawn) << at;
    const ChartProcessRecord& p = drawn.m.ChartProcess;
    const ResultsReading window = ReadResults(s, w);
    for (const auto& [name, point, rh] : {std::tuple{"N", p.N, window.OutRH}, std::tuple{"X", p.X, window.RoomRH}}) {
        const QString shown = FormatNumber(ParseNumber(rh->text()), QStringLiteral("0")) + QLatin1Char('%');
        EXPECT_EQ(ReadOutTexts(ReadOutValues(drawn.m, point)).RelHum, shown)
            << at << " " << name << " window " << rh->text().toStdString();
    }
    const bool supply = HasSupplyPoint(s);
    const struct {
        const char* name;
        const ChartPoint& point;
        float wb, h;
    } states[] = {
        {"M", p.M, s.MixWB, s.MixH},
        {"T/S", supply ? p.S : p.T, supply ? s.SupplyWB : s.CoilWB, supply ? s.SupplyH : s.CoilH},
    };
    for (const auto& st : states) {
        const double shownH = ParseNumber(FormatNumber(ShownEnthalpy(s, code, st.h), QStringLiteral("0.00")));
        // The results window shows kcal/kg for a kcal/h study; the chart kJ/kg.
        const double chartH = code == kResultsMetric && s.LoadUnitKcal ? shownH * psychro::kKjPerKcal : shownH;
        const double tolerance = code == kResultsMetric && s.LoadUnitKcal ? 0.05 + 0.005 * 4.19 + 1e-9 : kDisplayRounding;
        // Snapped to the state: its shown enthalpy. The air at its place (the
        // state is drawn at its humidity ratio, held to 0.05 gr/lb, and at its
        // shown dry bulb, to 0.05 °C): within what those roundings leave,
        // 0.07 kJ/kg at most.
        const ChartReadoutValues free =
            ReadOutValues(drawn.m, static_cast<float>(st.point.DryBulb), static_cast<float>(st.point.AbsHum));
        const ChartReadoutValues over = ReadOutValues(drawn.m, st.point);
        EXPECT_NEAR(ParseNumber(ReadOutTexts(over).Enth), chartH, tolerance) << at << " " << st.name;
        EXPECT_NEAR(ParseNumber(ReadOutTexts(free).Enth), chartH, tolerance + 0.07) << at << " " << st.name;
        // Snapped to the state, its own wet bulb, and air no wetter than saturated.
        ASSERT_TRUE(over.WetBulb && over.RelHum) << at << " " << st.name;
        EXPECT_NEAR(ParseNumber(ReadOutTexts(over).TempW), st.wb, kDisplayRounding) << at << " " << st.name;
        EXPECT_LE(*over.RelHum, 100.0);
        // Under the mouse beside it, a wet bulb not above the dry bulb.
        if (free.WetBulb) {
            EXPECT_LE(*free.WetBulb, free.DryBulb + 1e-6) << at << " " << st.name;
        }
    }
}

class ChartReadoutStudies : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        UseGreekSeparators();
        platform::SetMessageResponder([](const platform::MessageRequest& r) {
            return r.buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::No : platform::MsgAnswer::OK;
        });
    }
    void TearDown() override { platform::SetMessageResponder({}); }
    TestFolder folder;
};

} // namespace

TEST_F(ChartReadoutStudies, SummerStatesReadAsTheResultsWindowShowsThem)
{
    std::mt19937 rng(2026);
    auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int studies = 0;
    for (int i = 0; i < 120; ++i) {
        for (int16_t code : {kResultsEnglish, kResultsMetric}) {
            ResetStudyState();
            StudyState& s = Study;
            ZeroVariables(s);
            s.IsSummer = 1;
            s.EnglishUnits = 1;
            s.OutDB = std::round(u(82, 105));
            s.OutWB = std::round(u(s.OutDB - 25, s.OutDB - 6));
            s.RoomDB = std::round(u(72, 79));
            s.RoomWB = std::round(u(s.RoomDB - 16, s.RoomDB - 9));
            s.SensLoad = std::round(u(20000, 200000));
            s.LatLoad = std::round(u(0, 40000));
            s.KindMixing = 1;
            s.FreshAirKind = QStringLiteral("C");
            s.FreshAirFlow = s.FreshAirGiven = std::round(u(300, 2500));
            s.LoadUnitWatt = 1;
            CalculateStudy(QStringLiteral("AAA_NA"));
            if (s.ErrorCode != 0 || CheckSummerResults(s) != SummerSoundness::Sound)
                continue;   // refused with a message, never shown
            ++studies;
            if (code == kResultsMetric) {
                s.MetricUnits = 1;
                s.EnglishUnits = 0;
                Convert_Metric(s);
            }
            std::ostringstream at;
            at << "summer " << i << (code == kResultsMetric ? " metric" : " english");
            ExpectReadOutAsTheResults(s, code, at.str());
        }
    }
    EXPECT_GT(studies, 150);
}

// A winter study typed as `t`, calculated and shown in its own units; false
// when it is refused.
bool CalculatedWinterStudy(const WinterStudy& t, int16_t& code)
{
    ResetStudyState();
    StudyState& s = Study;
    winter::ZeroVariables(s);
    FillWinterStudy(s, t);
    if (t.metric)
        winter::Convert_British(s);
    winter::CalculateWinterStudy(s);
    if (s.ErrorCode != 0)
        return false;
    code = kResultsEnglish;
    if (t.metric) {
        winter::Convert_Metric(s);
        code = kResultsMetric;
    }
    return true;
}

TEST_F(ChartReadoutStudies, WinterStatesReadAsTheResultsWindowShowsThem)
{
    std::mt19937 rng(1217);
    auto u = [&](float lo, float hi) { return std::round(10 * std::uniform_real_distribution<float>(lo, hi)(rng)) / 10; };
    int studies = 0;
    for (int i = 0; i < 120; ++i)
        for (bool metric : {false, true}) {
            WinterStudy t;
            t.metric = metric;
            t.kind = i % 4;
            t.sameUnit = i % 3 != 0;
            t.outDB = metric ? u(-15, 12) : u(5, 54);
            t.outRH = u(40, 95);
            t.roomDB = metric ? u(18, 24) : u(64, 75);
            t.roomRH = u(35, 55);
            t.load = metric ? u(2000, 60000) : u(8000, 240000);
            t.summerFlow = metric ? u(2000, 9000) : u(1200, 5300);
            t.coilTemp = metric ? 40 : 104;
            t.fresh = metric ? u(200, 1500) : u(120, 900);
            int16_t code = 0;
            if (!CalculatedWinterStudy(t, code))
                continue;
            ++studies;
            ExpectReadOutAsTheResults(Study, code, t.describe());
        }
    EXPECT_GT(studies, 100);
}

// A cold winter day, -2.0 °C and 80 % outdoors: the window shows "80.0",
// and over N the read-out says 80 %, as it does over the room's air; in both
// unit systems and every kind of fresh air.
TEST_F(ChartReadoutStudies, OverTheOutdoorAirOfAColdWinterTheReadOutShowsTheWindowsHumidity)
{
    for (int kind : {0, 1, 2})
        for (bool metric : {true, false}) {
            WinterStudy t;
            t.metric = metric;
            t.kind = kind;
            t.outDB = metric ? -2.0f : 28.4f, t.outRH = 80;
            t.roomDB = metric ? 21.0f : 69.8f, t.roomRH = 40;
            t.load = metric ? 25000 : 85000;
            t.summerFlow = metric ? 8000 : 4700;
            t.fresh = metric ? 824 : 485;
            SCOPED_TRACE(t.describe());
            int16_t code = 0;
            ASSERT_TRUE(CalculatedWinterStudy(t, code));
            ResultsWindowState w;
            w.ResultsUnitCode = code;
            EXPECT_EQ(ReadResults(Study, w).OutRH->text(), FormatNumber(80.0, QStringLiteral("0.0")));
            RequestChart drawn(ChartRequestForResults(Study, w));
            ASSERT_TRUE(drawn.chart->drawn);
            EXPECT_EQ(ReadOutTexts(ReadOutValues(drawn.m, drawn.m.ChartProcess.N)).RelHum, QStringLiteral("80%"));
            EXPECT_EQ(ReadOutTexts(ReadOutValues(drawn.m, drawn.m.ChartProcess.X)).RelHum, QStringLiteral("40%"));
            ExpectReadOutAsTheResults(Study, code, t.describe());
        }
}

// ---------------------------------------------------------------- the window

namespace {

class ChartOverResultsTest : public ChartOverResultsFixture {
protected:
    // The texts of the dry bulb, wet bulb and enthalpy read out over a state.
    static QStringList HoverOver(frmPsyDrawForm& w, const ChartPoint& p)
    {
        const QStringList t = ReadOutOverState(w, p);
        return {t[0], t[1], t[3]};
    }
};

} // namespace

// A summer study in W (enthalpies in kJ/kg) calculated and shown; the chart
// opened from the results window in metric and then in English units. With
// the mouse over M and over the air leaving the coil the read-out shows, to
// its one decimal, what the results window shows.
TEST_F(ChartOverResultsTest, MouseOverTheStatesReadsWhatTheResultsWindowShows)
{
    Calculate(MetricStudy(kWatt, QStringLiteral("25000"), QStringLiteral("5000")));
    FrmPSRes res;
    ASSERT_TRUE(res.Load());
    res.show();
    struct Seen {
        QStringList results, overM, overT;
    };
    std::vector<Seen> seen;
    auto look = [&](QDialog& d) {
        auto& w = dynamic_cast<frmPsyDrawForm&>(d);
        Seen s;
        s.results = {res.TxtDB_M->text(), res.TxtWB_M->text(), res.TxtH_M->text(),
                     res.TxtDB_T->text(), res.TxtWB_T->text(), res.TxtH_T->text()};
        s.overM = HoverOver(w, PsyDraw.ChartProcess.M);
        s.overT = HoverOver(w, PsyDraw.ChartProcess.T);
        SaveScreenshot(w.grab().toImage(), QStringLiteral("chart-over-M-%1.png").arg(seen.size()));
        seen.push_back(s);
    };
    ModalScript modal{look, look};
    res.CmdPSPlot->click();
    res.CmdUnitsR->click();
    res.CmdPSPlot->click();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.results.join(' ').toStdString());
        const QStringList over = s.overM + s.overT;
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(ParseNumber(over[i]), ParseNumber(s.results[i]), kDisplayRounding) << i << " " << over[i].toStdString();
    }
    EXPECT_NE(seen[0].results[2], seen[1].results[2]);   // kJ/kg, then Btu/lb
}
