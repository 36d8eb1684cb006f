// The psychrometric kernel, the air-state routines, the unit conversions and
// the resets, against the worked values of the property routines.
#include "summer/Psychro.h"

#include "TestSupport.h"
#include "shell/StudyState.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace psychro;

namespace {

class PsychroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Study.IsSummer = 1;
    }
    TestFolder folder;
};

// The nine arguments of FindWB_AH / FindRH_AH.
struct AirArgs {
    float outDB = 0, outWB = 0, outRH = 0, outAH = 0;
    float roomDB = 0, roomWB = 0, roomRH = 0, roomAH = 0;
};

void CallWB(const char* which, AirArgs& a, bool metric = false)
{
    FindWB_AH(QString::fromLatin1(which), a.outDB, a.outWB, a.outRH, a.outAH, a.roomDB, a.roomWB,
              a.roomRH, a.roomAH, metric);
}

void CallRH(const char* which, AirArgs& a, bool metric = false)
{
    FindRH_AH(QString::fromLatin1(which), a.outDB, a.outWB, a.outRH, a.outAH, a.roomDB, a.roomWB,
              a.roomRH, a.roomAH, metric);
}

} // namespace

TEST_F(PsychroTest, SaturationPressureInterpolatesAndHandlesTheTableEnds)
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

TEST_F(PsychroTest, SaturationTemperatureFindsTheWholeDegreeBelow)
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

TEST_F(PsychroTest, WetBulbFromRelativeHumidityMatchesTheWorkedValues)
{
    struct Case {
        const char* which;
        float db, rh;
        float wb, wbTol;
        float grains, grainsTol;
    } cases[] = {
        {"n", 95.0f, 40.0f, 75.0f, 0.0f, 98.92f, 0.005f},     // stops on the whole degree
        {"x", 77.0f, 50.0f, 64.22f, 0.005f, 69.17f, 0.005f},  // interpolated
        {"n", 50.0f, 60.0f, 43.76f, 0.005f, 31.89f, 0.005f},  // Ferrel below 63 °F
        {"x", 68.0f, 100.0f, 68.0f, 0.0f, 0.0f, 1e9f},
        {"n", 68.0f, 0.0f, 0.0f, 1e9f, 0.0f, 0.0f},  // dry air: no water at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.which) + " " + std::to_string(c.db) + " " + std::to_string(c.rh));
        ResetStudyState();
        Study.IsSummer = 1;
        AirArgs a;
        const bool outdoor = c.which[0] == 'n';
        (outdoor ? a.outDB : a.roomDB) = c.db;
        (outdoor ? a.outRH : a.roomRH) = c.rh;
        CallWB(c.which, a);
        const float wb = outdoor ? a.outWB : a.roomWB;
        const float grains = outdoor ? a.outAH : a.roomAH;
        EXPECT_NEAR(wb, c.wb, c.wbTol);
        EXPECT_NEAR(grains, c.grains, c.grainsTol);
        EXPECT_EQ(outdoor ? Study.OutWB : Study.RoomWB, wb) << "the study keeps the wet bulb";
        EXPECT_EQ(outdoor ? Study.RoomWB : Study.OutWB, 0.0f) << "the other state is untouched";
    }
}

TEST_F(PsychroTest, HumidityRatioOfTheOutdoorWorkedExample)
{
    // 95 °F and 40 %: pw = 0.4 x ps(95 °F); W = 0.01413 lb/lb.
    EXPECT_NEAR(HumidityRatio(0.4f * 1.6607f), 0.01413f, 0.000005f);
}

TEST_F(PsychroTest, RelativeHumidityFromWetBulbReturnsFractionOutdoorsPercentInTheRoom)
{
    AirArgs a;
    a.outDB = 77.0f;
    a.outWB = 64.22f;
    CallRH("n", a);
    EXPECT_NEAR(a.outRH, 0.500f, 0.0005f);
    EXPECT_NEAR(a.outAH, 69.17f, 0.05f);

    AirArgs r;
    r.roomDB = 77.0f;
    r.roomWB = 64.22f;
    CallRH("x", r);
    EXPECT_NEAR(r.roomRH, 50.0f, 0.05f);
    EXPECT_EQ(Study.RoomWB, 64.22f);
}

TEST_F(PsychroTest, MetricEntryConvertsDryBulbsAndTheOtherWetBulbOnly)
{
    // 25 °C enters as 77.0 °F, 25.34 °C as 77.6 °F; the room wet bulb of the
    // study (°C) is converted on an outdoor call, nothing else.
    Study.RoomWB = 20.0f;
    Study.OutRH = 33.0f;
    AirArgs a;
    a.outDB = 25.0f;
    a.outRH = 50.0f;
    a.roomDB = 25.34f;
    CallWB("n", a, true);
    EXPECT_FLOAT_EQ(a.outDB, 77.0f);
    EXPECT_FLOAT_EQ(a.roomDB, 77.6f);
    EXPECT_FLOAT_EQ(Study.RoomWB, 68.0f);
    EXPECT_NEAR(a.outWB, 64.22f, 0.005f);
    EXPECT_EQ(Study.OutRH, 33.0f);

    // FindRH_AH converts both wet bulbs it loaded from its arguments.
    ResetStudyState();
    AirArgs r;
    r.outDB = 25.0f;
    r.outWB = 17.9f;
    r.roomDB = 25.0f;
    r.roomWB = 20.0f;
    CallRH("x", r, true);
    EXPECT_FLOAT_EQ(Study.OutWB, 64.2f);
    EXPECT_FLOAT_EQ(Study.RoomWB, 68.0f);
    EXPECT_FLOAT_EQ(r.roomWB, 20.0f) << "the argument itself stays in °C";

    // On an English study nothing is converted.
    ResetStudyState();
    AirArgs e;
    e.outDB = 95.0f;
    e.outRH = 40.0f;
    Study.RoomWB = 20.0f;
    CallWB("n", e, false);
    EXPECT_EQ(e.outDB, 95.0f);
    EXPECT_EQ(Study.RoomWB, 20.0f);
}

TEST_F(PsychroTest, WetBulbSearchInvertsCarriersEquationAboveAndBelowItsStart)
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

TEST_F(PsychroTest, WetBulbSearchGivesTheResultOfTrialsOneDegreeAtATime)
{
    // Random air over the whole table and a little beyond it, from every start
    // the routines use, with both equations: the search must give the same
    // bits as the trials one degree at a time, and leave the look-up holding
    // the same last table value.
    std::mt19937 random(4711);
    std::uniform_real_distribution<float> dryBulb(-10.0f, 134.0f), humidity(0.0f, 1.08f);
    const float starts[] = {30.0f, 7.0f, -10.0f};
    int compared = 0;
    for (int n = 0; n < 60000; ++n) {
        const float t = std::round(dryBulb(random) * 100.0f) / 100.0f;
        const float rh = n % 50 == 0 ? 1.0f : humidity(random);
        const float pw = static_cast<float>(double(rh) * FindSatPressure(t));
        const float start = starts[n % 3];
        const bool ferrel = (n / 3) % 2 == 1;

        SaturationLookup literal, searched;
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

TEST_F(PsychroTest, ConvertBritishThenMetric)
{
    Study.OutDB = 35.0f;
    Study.OutWB = 23.9f;
    Study.RoomDB = 25.34f;
    Study.RoomWB = 18.3f;
    Study.SensLoad = 25000.0f;
    Study.LatLoad = 5000.0f;
    Study.FreshAirKind = "C";
    Study.FreshAirFlow = Study.FreshAirGiven = 1700.0f;
    Convert_British();
    EXPECT_FLOAT_EQ(Study.OutDB, 95.0f);
    EXPECT_FLOAT_EQ(Study.RoomDB, 77.6f);
    EXPECT_FLOAT_EQ(Study.RoomWB, 64.9f);
    EXPECT_FLOAT_EQ(Study.SensLoad, 25000.0f * 3.970923f);
    EXPECT_FLOAT_EQ(Study.FreshAirFlow, 1000.0f);
    EXPECT_FLOAT_EQ(Study.FreshAirGiven, 1000.0f);

    // The percentage is no flow: left as it is.
    ResetStudyState();
    Study.FreshAirKind = "P";
    Study.FreshAirFlow = Study.FreshAirGiven = 20.0f;
    Convert_British();
    EXPECT_EQ(Study.FreshAirFlow, 20.0f);
    EXPECT_EQ(Study.FreshAirGiven, 20.0f);
    // ... and back, the flow (by then a CFM value) is multiplied unrounded.
    Study.FreshAirFlow = 123.45f;
    Convert_Metric();
    EXPECT_FLOAT_EQ(Study.FreshAirFlow, static_cast<float>(123.45f * 1.7));
    EXPECT_EQ(Study.FreshAirGiven, 20.0f);
}

TEST_F(PsychroTest, ConvertMetricHandlesNotComputedPointsAndTheBtuUnitCode)
{
    struct Case {
        int16_t unitCode;
        float loadAfter;
    } cases[] = {{1, static_cast<float>(39709.23 / 3.970923f)}, {32, 39709.23f}};
    for (const Case& c : cases) {
        ResetStudyState();
        Study.MetricUnits = c.unitCode;
        Study.FreshAirKind = "C";
        Study.MixDB = 81.6f;
        Study.MixH = 31.65f;
        Study.CoilDB = Study.CoilWB = Study.CoilH = kNotComputed;
        Study.SupplyDB = Study.SupplyWB = Study.SupplyH = kNotComputed;
        Study.SupplyFlow = 3904.0f;
        Study.SensLoad = Study.CoilLoad = Study.Reheat = 39709.23f;
        Convert_Metric();
        EXPECT_FLOAT_EQ(Study.MixDB, 27.6f);
        EXPECT_NEAR(Study.MixH, 31.65 * 0.2518301785 / 0.45359, 1e-4);
        EXPECT_FLOAT_EQ(Study.CoilDB, -55573.3f);
        EXPECT_FLOAT_EQ(Study.CoilWB, -55573.3f);
        EXPECT_LT(Study.CoilH, -55000.0f);
        EXPECT_EQ(Study.SupplyDB, 0.0f);
        EXPECT_EQ(Study.SupplyWB, 0.0f);
        EXPECT_EQ(Study.SupplyH, 0.0f);
        EXPECT_FLOAT_EQ(Study.SupplyFlow, 6636.8f);
        EXPECT_FLOAT_EQ(Study.SensLoad, c.loadAfter);
        EXPECT_FLOAT_EQ(Study.CoilLoad, c.loadAfter);
        EXPECT_FLOAT_EQ(Study.Reheat, c.loadAfter);
    }
}

TEST_F(PsychroTest, ZeroVariablesMarksResultsAndKeepsInputs)
{
    Study.OutDB = 95.0f;
    Study.RoomRH = 50.0f;
    Study.SensLoad = 1000.0f;
    Study.FreshAirFlow = 300.0f;
    Study.MixDB = 81.6f;
    Study.MixH = 31.65f;
    Study.CoilRH = 0.9f;
    Study.Reheat = 55.0f;
    Study.HighRHResults.fill(7.0f);
    ZeroVariables();
    EXPECT_EQ(Study.OutDB, 95.0f);
    EXPECT_EQ(Study.RoomRH, 50.0f);
    EXPECT_EQ(Study.SensLoad, 1000.0f);
    EXPECT_EQ(Study.FreshAirFlow, 300.0f);
    EXPECT_EQ(Study.MixDB, 81.6f);
    EXPECT_EQ(Study.MixH, 31.65f);
    for (float v : {Study.CoilDB, Study.CoilWB, Study.CoilH, Study.CoilWgr, Study.SupplyDB,
                    Study.SupplyWB, Study.SupplyH, Study.SupplyWgr, Study.NewSupplyDB, Study.NewCoilWgr})
        EXPECT_EQ(v, kNotComputed);
    EXPECT_EQ(Study.CoilRH, 0.0f);
    EXPECT_EQ(Study.Reheat, 0.0f);
    EXPECT_EQ(Study.HighRHResults[0], 7.0f) << "element 0 is not a value";
    EXPECT_EQ(Study.HighRHResults[3], 7.0f);
    EXPECT_EQ(Study.HighRHResults[22], kNotComputed);
    EXPECT_EQ(Study.HighRHResults[23], 0.0f);
    EXPECT_EQ(Study.HighRHResults[9], 0.0f);

    PSInitialize();
    EXPECT_EQ(Study.OutDB, 0.0f);
    EXPECT_EQ(Study.MixDB, 0.0f);
    EXPECT_EQ(Study.HighRHResults[22], 0.0f);
    EXPECT_TRUE(Study.FreshAirKind.isEmpty());
}
