// The psychrometric kernel against the worked values of the property
// routines, and its wet-bulb search against trials one degree at a time.
#include "psychro/Psychro.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace psychro;

TEST(Psychro, SaturationPressureInterpolatesAndHandlesTheTableEnds)
{
    struct Case {
        float t;
        float expected;
    } cases[] = {
        {60.0f, 0.5216f},
        {60.5f, 0.5216f + 0.5f * (0.54047f - 0.5216f)},
        {-5.5f, 0.02888f + 0.5f * (0.02737f - 0.02888f)},  // Int(-5.5) = -6
        {-10.0f, 0.02203f},
        {129.25f, 4.4078f + 0.25f * (4.5274f - 4.4078f)},
        {130.0f, 4.5274f},
        {130.9f, 4.5274f},  // 131 is outside the table: the 130 value again
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FindSatPressure(c.t), c.expected, 1e-6) << c.t;

    // Beyond the table with no earlier look-up in the same call: 0, never a
    // read outside the table.
    EXPECT_EQ(FindSatPressure(131.0f), 0.0f);
    EXPECT_EQ(FindSatPressure(-100000.0f), 0.0f);
    // Within one look-up object a miss repeats the last value found.
    SaturationLookup lookup;
    EXPECT_NEAR(lookup.atWhole(75), 0.87506f, 1e-7);
    EXPECT_NEAR(lookup.atWhole(200), 0.87506f, 1e-7);
    EXPECT_NEAR(lookup.atWhole(-11), 0.87506f, 1e-7);
}

TEST(Psychro, SaturationTemperatureFindsTheWholeDegreeBelow)
{
    struct Case {
        float p;
        float expected;
    } cases[] = {{1.0f, 79.0f}, {0.01f, 7.0f}, {0.5216f, 60.0f}, {0.52f, 59.0f}, {1.71f, 95.0f}};
    for (const Case& c : cases) {
        float t = -1.0f;
        EXPECT_TRUE(FindSatTemperature(c.p, t)) << c.p;
        EXPECT_EQ(t, c.expected) << c.p;
    }
    for (float p : {1.7124f, 2.0f}) {
        float t = 42.0f;
        EXPECT_FALSE(FindSatTemperature(p, t)) << p;
        EXPECT_EQ(t, 42.0f) << "no result keeps the caller's value";
    }
}

TEST(Psychro, HumidityRatioOfTheOutdoorWorkedExample)
{
    // 95 °F and 40 %: pw = 0.4 x ps(95 °F); W = 0.01413 lb/lb.
    EXPECT_NEAR(HumidityRatio(0.4f * 1.6607f), 0.01413f, 0.000005f);
}

TEST(Psychro, WetBulbSearchInvertsCarriersEquationAboveAndBelowItsStart)
{
    // A vapour pressure made with Carrier's equation at a known wet bulb is
    // searched back to that wet bulb, also when it lies below the first trial
    // (the search then steps down) and at the bottom of the table. In the cold
    // the 0.005 inHg tolerance spans most of a degree, so a whole degree near
    // the wet bulb may stand.
    for (float wb : {64.4f, 45.0f, 30.0f, 21.3f, 2.5f, -9.6f}) {
        SaturationLookup lookup;
        const float t = wb + 12.0f;
        const float psLow = lookup.atWhole(std::floor(wb));
        const float psHigh = lookup.atWhole(std::floor(wb) + 1);
        const float pLow = Carrier(t, std::floor(wb), psLow);
        const float pHigh = Carrier(t, std::floor(wb) + 1, psHigh);
        const float pw = pLow + (wb - std::floor(wb)) * (pHigh - pLow);
        const float found = WetBulbSearch(lookup, t, pw, 30.0f, false);
        EXPECT_NEAR(found, wb, wb > 40.0f ? 0.05f : 1.0f) << wb;
    }
    // Air with more vapour than saturation never loops for ever.
    SaturationLookup lookup;
    EXPECT_TRUE(std::isfinite(WetBulbSearch(lookup, 40.0f, 10.0f, 30.0f, false)));
}

namespace {

// The wet-bulb search exactly as the routines describe it: trials one whole
// degree at a time upwards from the start, stop within the tolerance or
// interpolate between the last two trials. Only for air whose first trial is
// not already past (the first trial found below the air's vapour pressure);
// `false` otherwise.
bool StepByStepWetBulb(SaturationLookup& lookup, float t, float pw, float start, bool ferrelBelow63,
                       float& result)
{
    float w = start, wPrev = 0.0f, pPrev = 0.0f;
    for (int trial = 0; trial < 1000; ++trial) {
        const float ps = lookup.atWhole(w);
        const float p = ferrelBelow63 && t < 63.0f ? Ferrel(t, w, ps) : Carrier(t, w, ps);
        if (std::fabs(static_cast<float>(double(pw) - p)) <= 0.005f) {
            result = w;
            return true;
        }
        if (pw > p) {
            wPrev = w;
            pPrev = p;
            w = w + 1.0f;
            continue;
        }
        if (trial == 0)
            return false;
        result = static_cast<float>(wPrev + (double(pw) - pPrev) / (double(p) - pPrev));
        return true;
    }
    ADD_FAILURE() << "no end after 1000 trials";
    return false;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(Psychro, WetBulbSearchGivesTheResultOfTrialsOneDegreeAtATime)
{
    // Random air over the whole table and a little beyond it, from every start
    // the routines use, with both equations: the search must give the same
    // bits as the trials one degree at a time, and leave the look-up holding
    // the same last table value.
    // Both table spans are searched.
    for (SaturationTable table : {SaturationTable::To130, SaturationTable::To150}) {
    SCOPED_TRACE(TableLast(table));
    std::mt19937 random(4711);
    std::uniform_real_distribution<float> dryBulb(-10.0f, TableLast(table) + 4.0f), humidity(0.0f, 1.08f);
    const float starts[] = {30.0f, 7.0f, -10.0f};
    int compared = 0;
    for (int n = 0; n < 60000; ++n) {
        const float t = std::round(dryBulb(random) * 100.0f) / 100.0f;
        const float rh = n % 50 == 0 ? 1.0f : humidity(random);
        const float pw = static_cast<float>(double(rh) * FindSatPressure(t, table));
        const float start = starts[n % 3];
        const bool ferrel = (n / 3) % 2 == 1;

        SaturationLookup literal(table), searched(table);
        literal.atWhole(std::floor(t));  // both as after the dry bulb's look-up
        searched.atWhole(std::floor(t));
        float expected = 0.0f;
        if (!StepByStepWetBulb(literal, t, pw, start, ferrel, expected))
            continue;
        const float found = WetBulbSearch(searched, t, pw, start, ferrel);
        ASSERT_TRUE(SameBits(found, expected))
            << "t " << t << " pw " << pw << " start " << start << " ferrel " << ferrel << ": "
            << found << " instead of " << expected;
        ASSERT_EQ(searched.atWhole(1000.0), literal.atWhole(1000.0)) << "last table value, t " << t;
        ++compared;
    }
    EXPECT_GT(compared, 40000) << "the comparison must cover most of the random air";
    }
}

TEST(Psychro, WetBulbSearchEndsWhateverItsFirstTrial)
{
    // First trials far outside the table, where a step of one degree no longer
    // changes a single (2^25 and beyond), or not whole, so that no trial meets
    // a table value: every search ends, with a number, never NaN. From any
    // whole degree of the table the wet bulb lies between the table's first
    // degree and the dry bulb.
    const struct {
        float start;
        bool inside;
    } starts[] = {{33554432.0f, false}, {1e30f, false},  {FLT_MAX, false},  {-33554432.0f, false},
                  {-1e30f, false},      {-FLT_MAX, false}, {1000.5f, false}, {-400.25f, false},
                  {129.5f, false},      {-9.5f, false},    {1e-40f, false},  {64.75f, false},
                  {0.0f, true},         {64.0f, true},     {100.0f, true},   {130.0f, true}};
    const struct {
        float t, rh;
    } airs[] = {{75.0f, 0.5f}, {40.0f, 0.02f}, {120.0f, 1.0f}, {-5.0f, 0.8f}};
    for (SaturationTable table : {SaturationTable::To130, SaturationTable::To150})
        for (const auto& air : airs)
            for (const auto& s : starts)
                for (const bool ferrel : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "t " << air.t << " rh " << air.rh << " start "
                                                    << s.start << " ferrel " << ferrel);
                    SaturationLookup lookup(table);
                    const float pw = air.rh * FindSatPressure(air.t, table);
                    const float wb = WetBulbSearch(lookup, air.t, pw, s.start, ferrel);
                    EXPECT_FALSE(std::isnan(wb));
                    if (s.inside) {
                        EXPECT_GE(wb, kTableFirst - 1.0f);
                        EXPECT_LE(wb, air.t + 1.0f);
                    }
                }
}

TEST(Psychro, LongTableKeepsItsRowOrderAndEnds)
{
    // The long table runs on to 150 °F; its first row is -10..-1 °F, its
    // second 0..9 °F. The short table ends at 130 °F.
    struct Case {
        float t;
        float expected;
    } cases[] = {
        {-10.0f, 0.02203f}, {-1.0f, 0.03572f}, {0.0f, 0.03764f}, {9.0f, 0.05977f},
        {-4.5f, 0.029675f}, {70.5f, 0.75196f}, {130.0f, 4.5274f}, {131.0f, 4.6498f},
        {140.5f, 5.8842f + 0.5f * (6.0371f - 5.8842f)}, {150.0f, 7.5727f},
        {150.5f, 7.5727f},  // 151 is outside: the 150 value again
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FindSatPressure(c.t, SaturationTable::To150), c.expected, 2e-6) << c.t;
    EXPECT_EQ(FindSatPressure(131.0f, SaturationTable::To130), 0.0f);
    EXPECT_EQ(FindSatPressure(131.0f), 0.0f) << "the short table is the default";

    // Saturation pressure rises with the temperature over the whole table.
    for (std::size_t i = 1; i < kSaturation.size(); ++i)
        EXPECT_LT(kSaturation[i - 1], kSaturation[i]) << "entry " << i;
}

TEST(Psychro, WetBulbsFromRelativeHumidityOfEveryWindowMatchTheWorkedValues)
{
    // A wet bulb from dry bulb and relative humidity as the air-state boxes of
    // both seasons and the process window find it: the first trial from the
    // season (or a cooling process), Ferrel's equation below 63 °F.
    struct Case {
        float t, rh;
        bool cooling;
        float wb, wbTol;
        float grains, grainsTol;
    } cases[] = {
        {32.0f, 80.0f, false, 30.0f, 0.0f, 21.10f, 0.005f},
        {68.0f, 50.0f, false, 57.0f, 0.0f, 50.84f, 0.005f},
        {20.0f, 40.0f, false, 16.0f, 0.0f, 5.99f, 0.005f},
        {-4.0f, 60.0f, false, -5.0f, 0.0f, 2.66f, 0.005f},
        {75.0f, 40.0f, false, 59.67f, 0.005f, 51.57f, 0.005f},
        {59.0f, 100.0f, false, 59.0f, 0.0f, 74.54f, 0.005f},
        {80.0f, 50.0f, true, 66.69f, 0.005f, 76.47f, 0.005f},
        {95.0f, 50.0f, true, 79.0f, 0.0f, 124.36f, 0.005f},
        {50.0f, 50.0f, true, 42.0f, 0.0f, 0.0f, 1e9f},
        {50.0f, 50.0f, false, 42.0f, 0.0f, 0.0f, 1e9f},
        {5.0f, 80.0f, false, 4.0f, 0.0f, 5.69f, 0.005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " °F " << c.rh << " % cooling " << c.cooling);
        SaturationLookup lookup;
        const float r = Single(double(c.rh) / 100.0);
        const float pw = Single(double(r) * lookup.pressure(c.t));
        const float wb = WetBulbSearch(lookup, c.t, pw, FirstWetBulbTrial(c.cooling, c.t), true);
        EXPECT_NEAR(wb, c.wb, c.wbTol);
        EXPECT_NEAR(kGrainsPerPound * HumidityRatio(pw), c.grains, c.grainsTol);
        EXPECT_LE(wb, c.t + 0.01f) << "a wet bulb never lies above its dry bulb";
    }
    // The equation switch and the first trials at their thresholds.
    EXPECT_EQ(FirstWetBulbTrial(false, 10.0f), 7.0f);
    EXPECT_EQ(FirstWetBulbTrial(false, 9.9f), -10.0f);
    EXPECT_EQ(FirstWetBulbTrial(true, -5.0f), 30.0f);
}

TEST(Psychro, StateFromDryAndWetBulbOfTheProcessExample)
{
    // 80 °F dry bulb, 67 °F wet bulb: RH 0.5101, 78.05 gr/lb, 31.43 Btu/lb.
    SaturationLookup lookup;
    const float p = Carrier(80.0f, 67.0f, lookup.pressure(67.0f));
    EXPECT_NEAR(p / lookup.pressure(80.0f), 0.5101f, 0.00005f);
    const float w = HumidityRatio(p);
    EXPECT_NEAR(kGrainsPerPound * w, 78.05f, 0.005f);
    EXPECT_NEAR(w, 0.01115f, 0.000005f);
    EXPECT_NEAR(Enthalpy(80.0f, w), 31.43f, 0.005f);
    // Equal dry and wet bulbs: saturated air.
    EXPECT_EQ(Carrier(68.0f, 68.0f, lookup.pressure(68.0f)), lookup.pressure(68.0f));
}

TEST(Psychro, InverseRelationsGiveBackTheirArguments)
{
    SaturationLookup lookup;
    for (float t = -10.0f; t <= 130.0f; t += 7.5f) {
        for (float rh : {0.05f, 0.4f, 0.9f}) {
            SCOPED_TRACE(testing::Message() << t << " °F " << rh);
            const float p = Single(double(rh) * lookup.pressure(t));
            const float w = HumidityRatio(p);
            EXPECT_NEAR(VapourPressure(w), p, 2e-6f * (1.0f + p));
            EXPECT_NEAR(DryBulbFromEnthalpy(Enthalpy(t, w), w), t, 1e-3f);
            // The recalculation's approximate relation stays within 0.1 %.
            EXPECT_NEAR(VapourPressureOfGrains(kGrainsPerPound * w), p, 1e-3f * p + 1e-7f);
            const float wb = std::floor(t) - 3.0f;
            const float ps = lookup.atWhole(wb);
            EXPECT_NEAR(DryBulbFromCarrier(wb, ps, Carrier(t, wb, ps)), t, 1e-3f);
        }
    }
    // The sensible heat factor of a line: all sensible with no drying, half
    // and half where the two heats are equal.
    EXPECT_DOUBLE_EQ(LineSensibleHeatFactor(10.0, 0.0), 1.0);
    EXPECT_NEAR(LineSensibleHeatFactor(1076.0 / 7000.0, 0.244), 0.5, 1e-12);
}

TEST(Psychro, UnitFactorsAgreeWithTheirPhysicalValues)
{
    // A mistyped factor shows as a departure from the physical value; the
    // program's own values lie within 0.1 % of it.
    EXPECT_EQ(FahrenheitFromCelsius(-20.0), -4.0);
    EXPECT_EQ(FahrenheitFromCelsius(45.0), 113.0);
    EXPECT_NEAR(CelsiusFromFahrenheit(FahrenheitFromCelsius(21.7)), 21.7, 1e-12);
    EXPECT_EQ(CelsiusToFahrenheit1(25.34f), 77.6f);
    EXPECT_EQ(FahrenheitToCelsius1(-4.0f), -20.0f);
    EXPECT_DOUBLE_EQ(1700.0 / kM3hPerCfm, 1000.0);
    EXPECT_EQ(kBtuhPerKcalhSingle, 3.970923f);
    EXPECT_NEAR(kKcalhPerWatt, 1.0 / 1.163, 1e-3 / 1.163);        // 1 kcal/h = 1.163 W
    EXPECT_NEAR(kKcalhPerKW, kKcalhPerWatt * kWattPerKW, 1e-4);
    EXPECT_NEAR(kBtuhPerTon / kBtuhPerKcalh, 3024.0, 3.0);          // a ton in kcal/h
    EXPECT_NEAR(kKcalkgPerBtulb, 0.5556, 0.0006);                   // 1 Btu/lb = 0.5556 kcal/kg
    EXPECT_NEAR(kKjPerKcal, 4.1868, 1e-3);
    EXPECT_NEAR(kLbPerKg * kKgPerLb, 1.0, 1e-4);
    EXPECT_NEAR(kSensibleFactor, 60.0 * 0.075 * 0.24, 0.005);     // 60 min x 0.075 lb/ft³ x cp
    EXPECT_NEAR(kMassFlowFactor, 60.0 * 0.075, 0.06);
    EXPECT_NEAR(kLatentFactor, 60.0 * 0.075 * 1060.0 / 7000.0, 0.005);
}

TEST(Psychro, SaturationHumidityRatioIsTheHumidityRatioOfTheTable)
{
    // Worked out once for the table, it must give the bits of the formula, and
    // outside the table the formula on the look-up's last value.
    for (SaturationTable table : {SaturationTable::To130, SaturationTable::To150}) {
        for (float t = kTableFirst - 2.0f; t <= TableLast(table) + 2.0f; t += 1.0f) {
            SaturationLookup literal(table), worked(table);
            literal.atWhole(60.0);
            worked.atWhole(60.0);
            const float expected = HumidityRatio(literal.atWhole(t));
            const float found = SaturationHumidityRatio(worked, t);
            EXPECT_EQ(std::memcmp(&expected, &found, sizeof found), 0) << t;
            EXPECT_EQ(worked.atWhole(1000.0), literal.atWhole(1000.0)) << "the look-up's last value, " << t;
        }
    }
}

TEST(Psychro, AWetBulbFromARelativeHumidityIsNeverAboveItsDryBulb)
{
    // Near saturation the search may stop, within its tolerance, on the whole
    // degree above the dry bulb (20.9 °F at 100 % stops on 21 °F).
    int aboveBeforeTheCap = 0;
    for (SaturationTable table : {SaturationTable::To130, SaturationTable::To150})
        for (bool cooling : {false, true})
            for (int tenths = -100; tenths <= 1300; ++tenths) {
                const float t = float(tenths) / 10.0f;
                for (float rh : {98.0f, 98.5f, 99.0f, 99.5f, 100.0f}) {
                    const WetBulbAndGrains air = AirFromRelativeHumidity(t, rh, cooling, table);
                    ASSERT_LE(air.wetBulbF, t) << t << " " << rh << " " << cooling;
                    SaturationLookup lookup(table);
                    const float pw = Single(double(Single(rh / 100.0)) * lookup.pressure(t));
                    aboveBeforeTheCap += WetBulbSearch(lookup, t, pw, FirstWetBulbTrial(cooling, t), true) > t;
                }
            }
    EXPECT_GT(aboveBeforeTheCap, 100);
    EXPECT_EQ(AirFromRelativeHumidity(20.9f, 100.0f, false).wetBulbF, 20.9f);
    EXPECT_EQ(AirFromRelativeHumidity(59.0f, 100.0f, false).wetBulbF, 59.0f);  // the worked value
}

// What the table describes: within its span (to 130 °F, or 150 °F for the
// long table), a relative humidity of 0 to 100 %, a wet bulb not above its dry
// bulb nor below the table. Beyond that the values the routines give belong
// to no air (at 158 °F and 40 % the wet bulb search gives 75 °F and 0 grains).
TEST(Psychro, TheTableDescribesOnlyTheAirWithinIt)
{
    const struct {
        float t, rh;
        SaturationTable table;
        bool air;
    } fromRH[] = {{95, 40, SaturationTable::To130, true},     {130, 40, SaturationTable::To130, true},
                  {130.1f, 40, SaturationTable::To130, false}, {130.1f, 40, SaturationTable::To150, true},
                  {158, 40, SaturationTable::To150, false},    {-10, 100, SaturationTable::To130, true},
                  {-10.1f, 100, SaturationTable::To130, false}, {95, 100, SaturationTable::To130, true},
                  {95, 100.1f, SaturationTable::To130, false}, {95, 0, SaturationTable::To130, true},
                  {95, -1, SaturationTable::To130, false},     {-9, 0, SaturationTable::To130, false},
                  {NAN, 40, SaturationTable::To130, false},    {95, NAN, SaturationTable::To130, false}};
    for (const auto& c : fromRH)
        EXPECT_EQ(IsAirOfRelativeHumidity(c.t, c.rh, c.table), c.air) << c.t << " °F " << c.rh << " %";
    // Air at -9 °F and 0 % would have its wet bulb below the table: the search
    // can only stop on the table's first degree.
    EXPECT_EQ(AirFromRelativeHumidity(-9, 0, false).wetBulbF, kTableFirst);

    const struct {
        float t, wb;
        bool air;
    } fromWB[] = {{95, 75, true}, {95, 95, true}, {95, 95.1f, false}, {131, 75, false},
                  {20, -10, true}, {20, -11, false}, {NAN, 75, false}};
    for (const auto& c : fromWB)
        EXPECT_EQ(IsAirOfWetBulb(c.t, c.wb), c.air) << c.t << " °F " << c.wb << " °F";
}

TEST(Psychro, AirBeyondSaturationIsJudgedByItsHumidityRatio)
{
    auto saturated = [](float t) {
        return float(7000.0 * HumidityRatio(FindSatPressure(t, SaturationTable::To150)));
    };
    for (float t : {-10.0f, -4.0f, 20.9f, 32.0f, 59.0f, 68.0f, 85.35f, 129.9f, 131.5f, 150.0f}) {
        const float g = saturated(t);
        // Saturated air, and air within the table's rounding of it, is not fog.
        EXPECT_FALSE(BeyondSaturation(t, t, g)) << t;
        EXPECT_FALSE(BeyondSaturation(t, t - 3.0f, g * 1.0004f)) << t;
        EXPECT_FALSE(BeyondSaturation(t, t - 10.0f, 0.5f * g)) << t;
        // A thousandth more water is, whatever the wet bulb says.
        EXPECT_TRUE(BeyondSaturation(t, t - 0.5f, g * 1.001f + 0.001f)) << t;
        // The rounding of shown values widens the judgement by what it can change.
        const float shown = Round1(saturated(t + 0.05f));
        EXPECT_FALSE(BeyondSaturation(t, t, shown, 0.05, 0.05)) << t;
        EXPECT_TRUE(BeyondSaturation(t, t, saturated(t + 0.05f) * 1.001f + 0.06f, 0.05, 0.05)) << t;
    }
    // A wet bulb more than the search's step above its dry bulb, and values
    // that are not numbers, are never sound.
    EXPECT_TRUE(BeyondSaturation(68.0f, 69.1f, 50.0f));
    EXPECT_FALSE(BeyondSaturation(68.0f, 68.9f, 50.0f));
    EXPECT_TRUE(BeyondSaturation(68.0f, 60.0f, NAN));
    EXPECT_TRUE(BeyondSaturation(NAN, 60.0f, 50.0f));
    // Beyond the ends of the table, its end values.
    EXPECT_FALSE(BeyondSaturation(160.0f, 100.0f, saturated(150.0f)));
    EXPECT_TRUE(BeyondSaturation(-20.0f, -20.0f, saturated(-10.0f) * 1.01f));
}
