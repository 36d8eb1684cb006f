// The unit switch of the held study values: the loads as typed in every load
// unit, the roundings of the English direction, and what is never converted.
#include "ResultsFixture.h"
#include "results/ResultsUnits.h"

class ResultsUnitsTest : public ResultsTest {};

TEST_F(ResultsUnitsTest, TypedLoadsGoToBtuhByTheirLoadUnitAndComeBackAsTyped)
{
    struct Case {
        int16_t unit;
        // Btu/h for one unit of the typed load: 12.5 W gives about 42.68 Btu/h and 12.5 RT gives
        // 150000.
        double factor;
    } cases[] = {
        {kKcal, 3.970923}, {kWatt, 0.8598554730415344 * 3.970923}, {kKW, 859.85546875 * 3.970923},
        {kRT, 12000.0},    {kBtuF, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        ResetStudyState();
        SetLoadUnits(c.unit, nullptr);
        Study.IsSummer = 1;
        ResultsWindowState w;
        w.ResultsUnitCode = kResultsMetric;
        ConvertResultsToEnglish(Study, w, {12.5f, 2.5f});
        // The tolerance grows with the value, because the factors reach from 1 to 12000 and a
        // fixed one would not suit them all.
        EXPECT_NEAR(*Study.TypedSensLoad, 12.5 * c.factor, 12.5 * c.factor * 1e-6);
        EXPECT_NEAR(*Study.TypedLatLoad, 2.5 * c.factor, 2.5 * c.factor * 1e-6);
        EXPECT_EQ(w.ResultsUnitCode, kResultsEnglish);
        EXPECT_EQ(Study.MetricUnits, 0);
        ConvertResultsToMetric(Study, w, {12.5f, 2.5f});
        // Compared exactly: the typed figures are passed in again and must not be worked back from
        // Btu/h, which could leave a rounding error.
        EXPECT_EQ(Study.TypedSensLoad, 12.5);
        EXPECT_EQ(Study.TypedLatLoad, 2.5);
        EXPECT_EQ(Study.MetricUnits, 1);
    }
}

TEST_F(ResultsUnitsTest, EnglishDirectionRoundsThenConvertsPowers)
{
    StudyState& s = Study;
    s.IsSummer = 1;
    s.OutDB = 24.1f;          // 75.38 °F -> 75.4
    s.OutH = 15.0f;           // 27.0179 Btu/lb -> 27.02
    // The order shows in the result: 1234.6 × 3.970923 is about 4902.50, while the unrounded
    // 1234.56 would give about 4902.34.
    s.CoilLoad = 1234.56f;    // rounded to 1234.6 kcal/h before the conversion
    s.Reheat = 100.04f;       // 100.0 kcal/h
    s.SupplyFlow = 1000.0f;   // 588.235 CFM -> 588.2
    // Zero stands for no value here and must stay 0; converted as a temperature it would become 32
    // °F.
    s.SupplyDB = 0;           // a metric supply point not computed
    s.NewSupplyDB = kNotComputed;
    s.FreshAirKind = QStringLiteral("P");
    // Stays 20 in both directions, while the flow of 340 m³/h beside it is divided by 1.7 to 200
    // CFM and comes back.
    s.FreshAirGiven = 20;     // a percentage
    s.FreshAirFlow = 340;     // m³/h
    ResultsWindowState w;
    ConvertResultsToEnglish(s, w, {});
    EXPECT_FLOAT_EQ(s.OutDB, 75.4f);
    EXPECT_FLOAT_EQ(s.OutH, 27.02f);
    EXPECT_FLOAT_EQ(s.CoilLoad, static_cast<float>(1234.6f * 3.970923));
    EXPECT_FLOAT_EQ(s.Reheat, static_cast<float>(100.0f * 3.970923));
    EXPECT_FLOAT_EQ(s.SupplyFlow, 588.2f);
    EXPECT_EQ(s.SupplyDB, 0.0f);
    EXPECT_EQ(s.NewSupplyDB, kNotComputed);
    EXPECT_EQ(s.FreshAirGiven, 20.0f);
    EXPECT_FLOAT_EQ(s.FreshAirFlow, 200.0f);
    EXPECT_TRUE(w.UnitsShown.isEmpty());   // stays empty until a new supply temperature

    // Set by hand, because the switch updates this text only when it already holds one.
    w.UnitsShown = QStringLiteral("English");
    ConvertResultsToMetric(s, w, {});
    EXPECT_EQ(w.UnitsShown, QStringLiteral("Metric"));
    EXPECT_EQ(s.FreshAirGiven, 20.0f);
    EXPECT_FLOAT_EQ(s.FreshAirFlow, 340.0f);
    EXPECT_EQ(s.NewSupplyDB, kNotComputed);
}

TEST_F(ResultsUnitsTest, ShownValuesFollowTheLoadUnitInMetricOnly)
{
    struct Case {
        int16_t unit;
        // In W, 1000 kcal/h shows as about 1163, in Btu/h as 3970.923. Enthalpy changes to kJ/kg
        // for each unit but kcal/h, so 10 becomes 41.8675.
        double power;      // 1000 kcal/h as shown in metric
        double enthalpy;   // 10 kcal/kg as shown in metric
    } cases[] = {
        {kKcal, 1000, 10},
        {kWatt, 1000 / 0.8598554730415344, 41.8675},
        {kKW, 1000 / 859.85546875, 41.8675},
        {kRT, 1000 / (12000 / 3.970923), 41.8675},
        {kBtuF, 1000 * 3.970923, 41.8675},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        ResetStudyState();
        SetLoadUnits(c.unit, nullptr);
        EXPECT_NEAR(ShownPower(Study, kResultsMetric, 1000), c.power, c.power * 1e-9);
        EXPECT_NEAR(ShownEnthalpy(Study, kResultsMetric, 10), c.enthalpy, 1e-9);
        // English values are held as they are shown, so they must come back exactly, whatever the
        // load unit.
        EXPECT_EQ(ShownPower(Study, kResultsEnglish, 1000), 1000);
        EXPECT_EQ(ShownEnthalpy(Study, kResultsEnglish, 10), 10);
    }
}
