// The air-state routines of the summer window, the unit conversions and the
// resets, against the worked values of the property routines.
#include "summer/SummerPsychro.h"

#include "TestSupport.h"
#include "shell/StudyState.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace psychro;

namespace {

// Every test works on the global `Study`, which the air-state routines, conversions and resets
// read and write beside their arguments. It is therefore reset before each test, and again inside
// a test wherever a new case must not see values left by the one before.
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

// "n" works on the outdoor state and "x" on the room. The arguments go by reference, so the wet
// bulb and grains found, and dry bulbs converted from °C, come back in `a`.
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

TEST_F(PsychroTest, WetBulbFromRelativeHumidityMatchesTheWorkedValues)
{
    // A tolerance of 0 asks for the exact value and 1e9 switches the check off. The saturated row
    // thus checks only that the wet bulb equals the dry bulb, and the dry-air row only that the
    // grains are 0.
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
        // Without this reset the 75 °F the first case leaves in `Study.OutWB` would fail the
        // second case, which expects the outdoor wet bulb to be 0.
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

// Runs the 77 °F, 50 % case of the wet-bulb test backwards, from 64.22 °F. The units differ by
// state: outdoors the result is 0.5, in the room 50. A caller that mixes them up is wrong by a
// factor of 100.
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
    // A marker unlike the 50 % passed in: it shows that the call does not copy the humidity
    // argument into the study.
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
    // 17.9 °C is 64.22 °F and is kept as 64.2, because converted temperatures are rounded to one
    // decimal. Unlike `FindWB_AH`, this call writes both wet bulbs to the study, even though only
    // the room is asked for.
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

// Temperatures are rounded to a tenth, so 25.34 °C gives 77.612 and then 77.6 °F. Loads are
// multiplied by 3.970923, and a fresh-air amount is divided by 1.7: 1700 m³/h become 1000 CFM.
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
    // The kind is still "P", yet `FreshAirFlow` is multiplied, 123.45 to 209.865, while
    // `FreshAirGiven` keeps the percentage typed.
    Convert_Metric();
    EXPECT_FLOAT_EQ(Study.FreshAirFlow, static_cast<float>(123.45f * 1.7));
    EXPECT_EQ(Study.FreshAirGiven, 20.0f);
}

TEST_F(PsychroTest, ConvertMetricHandlesNotComputedPointsAndTheBtuUnitCode)
{
    // Unit code 1 turns the loads into kcal/h, 39709.23 / 3.970923 = 10000. Code 32 leaves them in
    // Btu/h, while temperatures, enthalpies and flows are converted under both codes.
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
        // The two points are treated differently. The coil's marker is converted like a real
        // temperature and comes out as -55573.3, so it no longer equals `kNotComputed` afterwards;
        // the supply point's marker becomes 0.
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

// `ZeroVariables` clears in two ways: coil and supply temperatures, enthalpies and grains get the
// `kNotComputed` marker, while the coil humidity and the reheat become 0. The inputs and the
// mixing point keep their values.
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
    // Filling with 7 makes every element that is left alone visible: 0 and 3 keep it, 9 and 23
    // become 0, and 22 gets the marker.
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

    // Goes further than `ZeroVariables`: inputs and the mixing point are cleared as well, and
    // element 22 changes from the marker to a plain 0.
    PSInitialize();
    EXPECT_EQ(Study.OutDB, 0.0f);
    EXPECT_EQ(Study.MixDB, 0.0f);
    EXPECT_EQ(Study.HighRHResults[22], 0.0f);
    EXPECT_TRUE(Study.FreshAirKind.isEmpty());
}
