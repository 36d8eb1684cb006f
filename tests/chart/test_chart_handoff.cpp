// The chart button's hand-off: the kind of the process, its points in the
// units the results window shows, the chart's unit set and range, and the
// fresh-air loads box.
#include "StudyTestSupport.h"
#include "TestSupport.h"
#include "results/ChartHandOff.h"
#include "results/FrmPsFa.h"
#include "results/ResultsActions.h"
#include "shell/Entries.h"
#include "shell/StudyState.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A results window's state holding values in the units of `code`.
ResultsWindowState Holding(int16_t code)
{
    // Only the unit code is set, so the state has no new supply temperature on show until a test
    // sets that flag itself.
    ResultsWindowState w;
    w.ResultsUnitCode = code;
    return w;
}

// Every test starts from the same summer study in the global Study, held in °C except for the dew
// point. Tests may overwrite its fields freely, because SetUp resets and refills it before the
// next one.
class ChartHandOffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        // The loads box test compares formatted text such as "1.000,00", which needs the point for
        // thousands and the comma for decimals.
        UseGreekSeparators();
        StudyState& s = Study;
        s.IsSummer = 1;
        s.OutDB = 35, s.OutWB = 24;
        s.MixDB = 28, s.MixWB = 20.1f;
        s.CoilDB = 13, s.CoilWB = 12.2f;
        s.SupplyDB = 17, s.SupplyWB = 13.9f;
        s.RoomDB = 25, s.RoomWB = 18.5f;
        // 52.7 °F is 11.5 °C: (52.7 - 32) * 5 / 9.
        s.ADP = 52.7f;   // held in °F
        s.Reheat = 0;
        s.NewSupplyDB = kNotComputed;
    }
    // A test may leave a ShowChart callback that holds a reference to its own local vector;
    // clearing the entries keeps it from outliving that vector.
    void TearDown() override { Entries = WindowEntries{}; }

    ResultsWindowState metric = Holding(kResultsMetric);
};

} // namespace

TEST_F(ChartHandOffTest, KindOfTheProcess)
{
    // Outdoor air warmer than the room gives 1, or 2 with reheat; colder gives 3 whatever the
    // reheat; equal temperatures give 0. The summer flag stays set throughout, so the temperatures
    // decide the kind, not the season.
    const struct {
        float out, room, reheat;
        int32_t kind;
    } cases[] = {{35, 25, 0, 1}, {35, 25, 1200, 2}, {0, 20, 0, 3}, {0, 20, 500, 3}, {25, 25, 0, 0}};
    for (const auto& c : cases) {
        Study.OutDB = c.out;
        Study.RoomDB = c.room;
        Study.Reheat = c.reheat;
        EXPECT_EQ(SettingData(Study, metric).Process.Kind, c.kind) << c.out << " " << c.reheat;
    }
}

TEST_F(ChartHandOffTest, UnitSetAndRangeByUnitsAndSeason)
{
    // Winter raises only the upper temperature, 54 to 65 °C or 129 to 149 °F, and Btu/h with °C
    // keeps 54 even then. The English limits match the metric ones: -13 °C is 8.6 °F, rounded to
    // 9, and 60 g/kg times 7 is 420 grains per pound.
    const struct {
        const char* name;
        int16_t code, summer, winter;
        int32_t units, tmin, tmax, xmax;
    } cases[] = {
        {"metric summer", kResultsMetric, 1, 0, 0, -13, 54, 60},
        {"metric winter", kResultsMetric, 0, 1, 0, -13, 65, 60},
        {"English summer", kResultsEnglish, 1, 0, 1, 9, 129, 420},
        {"English winter", kResultsEnglish, 0, 1, 1, 9, 149, 420},
        {"Btu/h with °C, summer", kResultsBtuhCelsius, 1, 0, 0, -13, 54, 60},
        {"Btu/h with °C, winter", kResultsBtuhCelsius, 0, 1, 0, -13, 54, 60},
        {"metric, no season", kResultsMetric, 0, 0, 0, -13, 54, 60},
        // An English study keeps its inch-pound chart even without a season flag.
        {"English, no season", kResultsEnglish, 0, 0, 1, 9, 129, 420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both season flags are written on each pass, so no case inherits one from the case
        // before.
        Study.IsSummer = c.summer;
        Study.IsWinter = c.winter;
        const ChartRequest r = ChartRequestForResults(Study, Holding(c.code));
        EXPECT_EQ(r.Units, c.units);
        EXPECT_EQ(r.Tmin, c.tmin);
        EXPECT_EQ(r.Tmax, c.tmax);
        EXPECT_EQ(r.Xmax, c.xmax);
    }
}

TEST_F(ChartHandOffTest, PointsInTheUnitsShown)
{
    // The stored numbers are the same for all three codes, and the bulb temperatures must come
    // through unconverted: 35 stays 35 even for English units. Only the dew point depends on the
    // code.
    for (int16_t code : {kResultsMetric, kResultsBtuhCelsius, kResultsEnglish}) {
        SCOPED_TRACE(code);
        const ChartProcessRecord p = SettingData(Study, Holding(code)).Process;
        EXPECT_EQ(p.N.DryBulb, 35);
        EXPECT_EQ(p.N.WetBulb, 24);
        EXPECT_FLOAT_EQ(p.M.WetBulb, 20.1f);
        EXPECT_EQ(p.T.DryBulb, 13);
        EXPECT_EQ(p.S.DryBulb, 17);
        EXPECT_EQ(p.X.DryBulb, 25);
        for (const ChartPoint* q : {&p.N, &p.M, &p.T, &p.S, &p.X, &p.ADP})
            EXPECT_EQ(q->AbsHum, 0);
        // The dew point is held in °F; a metric chart gets it in °C.
        const double adp = code == kResultsEnglish ? 52.7f : (static_cast<double>(52.7f) - 32) * 5 / 9;
        // The expected value is worked out in double from the widened float, since this comparison
        // allows only a few units in the last place of a double. Dry and wet bulb are equal at the
        // dew point.
        EXPECT_DOUBLE_EQ(p.ADP.DryBulb, adp);
        EXPECT_DOUBLE_EQ(p.ADP.WetBulb, adp);
    }
}

TEST_F(ChartHandOffTest, SupplyPointAsTheWindowShowsIt)
{
    // A new supply temperature on show replaces the supply point, with its reheat.
    Study.NewSupplyDB = 16;
    Study.NewSupplyWB = 13.4f;
    Study.NewReheat = 900;
    // A copy, so that `metric` still stands for a window with no new supply on show further down.
    ResultsWindowState shown = metric;
    shown.NewSupplyShown = true;
    const StudyState before = Study;
    ChartProcessRecord p = SettingData(Study, shown).Process;
    EXPECT_EQ(p.S.DryBulb, 16);
    EXPECT_FLOAT_EQ(p.S.WetBulb, 13.4f);
    // The stored Reheat is still 0, so kind 2 can only come from the new reheat of 900.
    EXPECT_EQ(p.Kind, 2);
    // The study state is only read.
    EXPECT_EQ(Study.SupplyDB, before.SupplyDB);
    EXPECT_EQ(Study.Reheat, before.Reheat);
    EXPECT_EQ(Study.MetricUnits, before.MetricUnits);

    // Without one on show, the calculated supply point.
    p = SettingData(Study, metric).Process;
    // NewSupplyDB still holds 16 here; the window's flag alone decides whether it is used.
    EXPECT_EQ(p.S.DryBulb, 17);
    EXPECT_EQ(p.Kind, 1);

    // A new supply temperature of a winter study is not used.
    Study.IsSummer = 0;
    Study.IsWinter = 1;
    EXPECT_EQ(SettingData(Study, shown).Process.S.DryBulb, 17);

    // No supply point computed: the supply is the coil leaving point.
    for (float marker : {0.0f, kNotComputed}) {
        // Only the dry bulb is marked. SupplyWB keeps its 13.9, yet the wet bulb must also come
        // from the coil, so one marker switches the whole point.
        Study.SupplyDB = marker;
        p = SettingData(Study, metric).Process;
        EXPECT_EQ(p.S.DryBulb, p.T.DryBulb);
        EXPECT_EQ(p.S.WetBulb, p.T.WetBulb);
    }
}

TEST_F(ChartHandOffTest, ChartButtonHandsTheRequestToTheChart)
{
    std::vector<ChartRequest> requests;
    // Stands in for the chart window: the request is recorded and nothing opens.
    Entries.ShowChart = [&](const ChartRequest& r) { requests.push_back(r); };
    ResultsWindowState english = Holding(kResultsEnglish);
    ShowChartForResults(nullptr, english);
    // Stops the test here if nothing was handed over, as the lines below read the first element.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Units, 1);
    EXPECT_EQ(requests[0].Tmax, 129);
    EXPECT_EQ(requests[0].Process.N.DryBulb, 35);
}

TEST_F(ChartHandOffTest, FreshAirLoadsBoxInTheUnitsOfItsCaptions)
{
    TestFolder folder;
    Study.FreshAirSensLoad = 1000;   // held in kcal/h while metric
    Study.FreshAirLatLoad = 2500.25f;
    // Only the watts case converts, by a factor of about 1.16299: 1000 kcal/h shows as 1.162,99.
    // The English case shows the same stored numbers unchanged, as Btu/h.
    const struct {
        const char* name;
        int16_t metricUnits;
        bool watts;
        const char *sens, *lat, *caption;
    } cases[] = {
        {"kcal/h", 1, false, "1.000,00", "2.500,25", "[Kcal/h]"},
        {"watts", 1, true, "1.162,99", "2.907,76", "[Watt]"},
        {"English", 0, false, "1.000,00", "2.500,25", "[Btu/h]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Study.MetricUnits = c.metricUnits;
        Study.LoadUnitKcal = c.watts ? 0 : 1;
        Study.LoadUnitWatt = c.watts ? 1 : 0;
        // The script has to exist before ShowFreshAirLoads is called, because its step runs while
        // the box is open.
        ModalScript modal{[&](QDialog& d) {
            auto& box = dynamic_cast<FrmPsFa&>(d);
            EXPECT_EQ(box.windowTitle(), "ΦΟΡΤΙΑ, ΠΟΥ \"ΕΠΙΒΑΛΛΕΙ\" Ο ΝΩΠΟΣ ΑΕΡΑΣ");
            EXPECT_EQ(box.Text2->text(), c.sens);
            EXPECT_EQ(box.Text5->text(), c.lat);
            EXPECT_EQ(box.Text3->text(), c.caption);
            EXPECT_EQ(box.Text6->text(), c.caption);
            EXPECT_TRUE(box.Text1->text().startsWith("Αισθητό  Φορτίο Νωπού Αέρα"));
            EXPECT_TRUE(box.Text4->text().startsWith("Λανθάνον  Φορτίο Νωπού Αέρα"));
            box.SSCommand1->click();
            EXPECT_FALSE(box.isVisible());
        }};
        ShowFreshAirLoads(nullptr, QString::fromUtf8(c.caption), QString::fromUtf8(c.caption));
        // An unused step would mean the box never opened and none of the checks inside it ran.
        EXPECT_TRUE(modal.steps.empty());
    }
}
