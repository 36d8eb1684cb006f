// The summer coil calculation on the worked studies of the coil calculation,
// the 100 % fresh-air roads and the high-humidity variant, and its stops.
#include "summer/SummerPsychro.h"
#include "StudyFingerprints.h"
#include "shell/RecordFiles.h"
#include "summer/SummerCalc.h"
#include "summer/SummerSoundness.h"

#include "TestSupport.h"
#include "shell/StudyState.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <map>
#include <gtest/gtest.h>

namespace {

// One study in English units.
struct StudyInput {
    const char* kind = "AAA_NA";
    float outDB = 95.0f, outWB = 75.0f, outRH = 39.75f;
    float roomDB = 78.0f, roomWB = 65.0f, roomRH = 49.84f;
    float sens = 100000.0f, lat = 20000.0f;
    const char* freshKind = "C";
    float fresh = 1000.0f;
};

void Load(const StudyInput& in)
{
    const QString kind = QString::fromLatin1(in.kind);
    Study.IsSummer = 1;
    Study.EnglishUnits = 1;
    Study.MetricUnits = 0;
    Study.OutDB = in.outDB;
    Study.OutWB = in.outWB;
    Study.OutRH = in.outRH;
    Study.RoomDB = in.roomDB;
    Study.RoomWB = in.roomWB;
    Study.RoomRH = in.roomRH;
    Study.SensLoad = in.sens;
    Study.LatLoad = in.lat;
    Study.KindMixing = kind == "AAA_NA";
    Study.KindRecirc100 = kind == "AA_100";
    Study.KindFresh100 = kind.startsWith("NA_");
    Study.FreshAirLoads = kind == "NA_PAF" ? 2 : kind == "NA_DPF" ? 1 : 0;
    Study.FreshAirKind = QString::fromLatin1(in.freshKind);
    Study.FreshAirFlow = Study.FreshAirGiven = in.fresh;
}

// The study's results as the driver leaves them before the calculation.
void RunStudy(const StudyInput& in)
{
    ZeroVariables();
    Load(in);
    CalculateStudy(QString::fromLatin1(in.kind));
}

class SummerCalcTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStudyState(); }
    TestFolder folder;
};

// Half a unit of the last digit printed.
constexpr float k1 = 0.05f, k2 = 0.005f, k3 = 0.0005f, k4 = 0.00005f;

} // namespace

TEST_F(SummerCalcTest, MixingWithFreshAirAmountWorkedExample)
{
    RunStudy({});
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_NEAR(Study.OutW, 0.01404f, 0.000005f);
    EXPECT_FLOAT_EQ(Study.OutWgr, 98.3f);
    EXPECT_FLOAT_EQ(Study.OutH, 38.29f);
    EXPECT_FLOAT_EQ(Study.RoomWgr, 71.3f);
    EXPECT_FLOAT_EQ(Study.RoomH, 29.88f);
    EXPECT_FLOAT_EQ(Study.BF, 0.15f);
    EXPECT_NEAR(Study.ESHF, 0.8187f, k4);
    EXPECT_NEAR(Study.ADP, 54.40f, k2);
    EXPECT_NEAR(Study.EshfReached, 0.8403f, k4);
    EXPECT_NEAR(Study.AdpW, 0.009196f, 0.0000005f);
    EXPECT_FLOAT_EQ(Study.MixDB, 81.6f);
    EXPECT_FLOAT_EQ(Study.MixWB, 67.3f);
    EXPECT_FLOAT_EQ(Study.MixWgr, 77.0f);
    EXPECT_FLOAT_EQ(Study.MixH, 31.65f);
    EXPECT_FLOAT_EQ(Study.CoilDB, 58.5f);
    EXPECT_FLOAT_EQ(Study.CoilWB, 57.0f);
    EXPECT_FLOAT_EQ(Study.CoilWgr, 66.3f);
    EXPECT_FLOAT_EQ(Study.CoilH, 24.32f);
    EXPECT_EQ(Study.Reheat, 0.0f);
    EXPECT_EQ(Study.SupplyDB, kNotComputed);
    EXPECT_EQ(Study.SupplyWB, kNotComputed);
    EXPECT_EQ(Study.SupplyH, kNotComputed);
    EXPECT_EQ(Study.SupplyWgr, 0.0f);
    EXPECT_FLOAT_EQ(Study.FinalBF, 0.15f);
    EXPECT_EQ(Study.SupplyFlow, std::floor(Study.SupplyFlow)) << "a whole number of CFM";
    EXPECT_EQ(Study.HighRHCase, 0);
}

TEST_F(SummerCalcTest, LineAbove45DegreesRestartsAt48WithReheat)
{
    StudyInput in;
    in.sens = in.lat = 30000.0f;
    RunStudy(in);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_NEAR(Study.ESHF, 0.5000f, k4);
    EXPECT_NEAR(Study.EshfReached, 0.6587f, k4) << "the 45 °F line stays";
    EXPECT_EQ(Study.ADP, 48.0f);
    EXPECT_FLOAT_EQ(Study.FinalBF, 0.05f);
    EXPECT_GT(Study.Reheat, 0.0f);
    EXPECT_EQ(Study.Reheat, std::floor(Study.Reheat));
    EXPECT_GT(Study.SupplyDB, Study.CoilDB) << "the reheat warms the supply air";
    EXPECT_EQ(Study.SupplyWgr, Study.CoilWgr);
}

TEST_F(SummerCalcTest, FullRecirculationUsesTheEnergyBalance)
{
    StudyInput in;
    in.kind = "AA_100";
    in.fresh = 0.1f;
    RunStudy(in);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_EQ(Study.FreshAirSensLoad, 0.0f);
    EXPECT_EQ(Study.FreshAirLatLoad, 0.0f);
    EXPECT_FLOAT_EQ(Study.FinalBF, 0.15f);
    EXPECT_NEAR(Study.ESHF, 0.8333f, k4);
    EXPECT_EQ(Study.ADP, 55.0f) << "within 0.01 of the 55 °F line";
    EXPECT_FLOAT_EQ(Study.CoilH, 24.19f);
    EXPECT_EQ(Study.CoilLoad, 120000.0f);
    EXPECT_EQ(Study.MixDB, Study.RoomDB);
    EXPECT_EQ(Study.MixWB, Study.RoomWB);
    EXPECT_EQ(Study.MixH, Study.RoomH);
    EXPECT_EQ(Study.MixWgr, Study.RoomWgr) << "no value of an earlier study is left in the mixing point";
    EXPECT_EQ(Study.SupplyDB, kNotComputed);

    // With the restart at 48 °F there is a reheat, yet the supply point of a
    // unit without fresh air stays not computed.
    ResetStudyState();
    in.sens = in.lat = 30000.0f;
    RunStudy(in);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_EQ(Study.ADP, 48.0f);
    EXPECT_GT(Study.Reheat, 0.0f);
    EXPECT_EQ(Study.SupplyDB, kNotComputed);
    EXPECT_EQ(Study.SupplyWB, kNotComputed);
    EXPECT_EQ(Study.SupplyH, kNotComputed);
    EXPECT_EQ(Study.CoilLoad, 60000.0f);
}

TEST_F(SummerCalcTest, DryCoilRoads)
{
    // No latent load anywhere: ESHF exactly 1 and the dew-point search.
    StudyInput dry;
    dry.kind = "AA_100";
    dry.fresh = 0.1f;
    dry.lat = 0.0f;
    RunStudy(dry);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_EQ(Study.ESHF, 1.0f);
    EXPECT_FLOAT_EQ(Study.FinalBF, 0.05f);
    EXPECT_GT(Study.ADP, 57.0f) << "between the whole degrees around the room dew point";
    EXPECT_LT(Study.ADP, 58.0f);
    EXPECT_EQ(Study.CoilLoad, 100000.0f);
    EXPECT_EQ(Study.EshfReached, 1.0f) << "no value of an earlier study is shown";

    // Outdoor air drier than the room. With no latent load the fresh air has
    // nothing to take up: the coil stays dry and the room takes the outdoor
    // humidity. With the 20000 Btu/h of the worked study, 1000 CFM of air
    // 3 gr/lb drier than the room take up a tenth of it: the room keeps the
    // humidity typed, the fresh air's latent load is negative, and the coil
    // takes out the rest on the line of the loads.
    for (const float lat : {0.0f, 20000.0f}) {
        SCOPED_TRACE(lat);
        ResetStudyState();
        StudyInput drier;
        drier.outWB = 70.0f;
        drier.lat = lat;
        RunStudy(drier);
        ASSERT_EQ(Study.ErrorCode, 0);
        EXPECT_FLOAT_EQ(Study.RoomH, 29.88f) << "the room enthalpy is not recomputed";
        if (lat == 0.0f) {
            EXPECT_EQ(Study.ESHF, 1.0f);
            EXPECT_EQ(Study.RoomWgr, Study.OutWgr);
            EXPECT_EQ(Study.FreshAirLatLoad, 0.0f);
            EXPECT_FLOAT_EQ(Study.FinalBF, 0.05f);
            EXPECT_GT(Study.RoomRH, 40.0f) << "recomputed and back in percent";
            EXPECT_LT(Study.RoomRH, 49.84f);
            EXPECT_LT(Study.RoomWB, 65.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(Study.RoomRH, 49.84f) << "the room as typed";
        EXPECT_FLOAT_EQ(Study.RoomWB, 65.0f);
        EXPECT_FLOAT_EQ(Study.RoomWgr, 71.3f);
        EXPECT_NEAR(Study.FreshAirLatLoad, 0.68 * 1000 * (Study.OutWgr - 71.3), 2.0);
        EXPECT_LT(Study.FreshAirLatLoad, 0.0f);
        EXPECT_FLOAT_EQ(Study.FinalBF, 0.15f);
        const double sensible = 100000.0 + 0.15 * Study.FreshAirSensLoad;
        EXPECT_NEAR(Study.ESHF, float(sensible / (sensible + 20000.0 + 0.15 * Study.FreshAirLatLoad)), 1e-6);
        EXPECT_LT(Study.ADP, Study.RoomWB) << "a dew point below the room's";
        EXPECT_EQ(Study.Reheat, 0.0f);
        EXPECT_LT(Study.CoilWgr, Study.MixWgr) << "the coil condenses";
        // The room's water balance: the air supplied takes up the latent load
        // from the room typed, within the whole degree of the coil's line.
        EXPECT_NEAR(0.68 * Study.SupplyFlow * (Study.RoomWgr - Study.CoilWgr), 20000.0, 0.68 * Study.SupplyFlow * 2.5);
        EXPECT_TRUE(CarriesLatentLoad(Study));
    }
}

TEST_F(SummerCalcTest, BypassFactorFollowsTheRoomHumidityThreshold)
{
    struct Case {
        float roomRH;
        float bf;
    } cases[] = {{64.99f, 0.15f}, {65.0f, 0.05f}};
    for (const Case& c : cases) {
        ResetStudyState();
        StudyInput in;
        in.roomRH = c.roomRH;
        RunStudy(in);
        ASSERT_EQ(Study.ErrorCode, 0);
        EXPECT_FLOAT_EQ(Study.FinalBF, c.bf) << c.roomRH;
    }
}

TEST_F(SummerCalcTest, FreshAirSupplyAndPercentage)
{
    // More fresh air than the loads need: the supply flow is the fresh air
    // and the mixing point is the outdoor point.
    StudyInput big;
    big.fresh = 20000.0f;
    RunStudy(big);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_EQ(Study.SupplyFlow, 20000.0f);
    EXPECT_EQ(Study.MixDB, Study.OutDB);
    EXPECT_EQ(Study.MixWgr, Study.OutWgr);

    // A percentage: the final fresh-air flow is that share of the last supply
    // flow, which the pass before it met within 4 %.
    ResetStudyState();
    StudyInput share;
    share.freshKind = "P";
    share.fresh = 20.0f;
    RunStudy(share);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_NEAR(Study.FreshAirFlow, 0.2f * Study.SupplyFlow, 0.11f);
    EXPECT_EQ(Study.FreshAirGiven, 20.0f);
    EXPECT_GT(Study.FreshAirFlow, 900.0f);
}

TEST_F(SummerCalcTest, FreshAirThatDoesNotTakeTheLoads)
{
    StudyInput in;
    in.kind = "NA_DPF";
    in.fresh = 2000.0f;
    RunStudy(in);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_NEAR(Study.AdpW, 0.009984f, 0.0000005f);
    EXPECT_EQ(Study.ADP, 57.0f);
    EXPECT_FLOAT_EQ(Study.CoilDB, 58.9f);
    EXPECT_FLOAT_EQ(Study.CoilWB, 58.2f);
    EXPECT_FLOAT_EQ(Study.CoilWgr, 71.3f);
    EXPECT_FLOAT_EQ(Study.CoilH, 25.21f);
    EXPECT_EQ(Study.SupplyFlow, 2000.0f);
    EXPECT_EQ(Study.Reheat, std::floor(1.08 * 2000 * (78.0 - 58.9) + 0.5));
    EXPECT_NEAR(Study.FreshAirSensLoad, 1.08 * 2000 * (95.0 - 58.9), 1.0);
    EXPECT_NEAR(Study.FreshAirLatLoad, 0.68 * 2000 * (98.3 - 71.3), 0.68 * 2000 * 0.1);
    EXPECT_NEAR(Study.CoilLoad, 4.45 * 2000 * (38.29 - 25.21), 4.45 * 2000 * 0.01);
    EXPECT_EQ(Study.SupplyDB, Study.RoomDB);
    EXPECT_EQ(Study.SupplyWB, Study.RoomWB);
    EXPECT_EQ(Study.SupplyWgr, Study.RoomWgr);
    EXPECT_EQ(Study.SupplyH, Study.RoomH);
    EXPECT_EQ(Study.MixDB, Study.OutDB);
    EXPECT_FLOAT_EQ(Study.FinalBF, 0.05f);
    EXPECT_EQ(Study.HighRHCase, 0);

    // A supersaturated coil point (the dew point is a whole degree below the
    // room's): dry and wet bulb are exchanged and the reheat follows.
    ResetStudyState();
    StudyInput cold = in;
    cold.outWB = 76.0f;
    cold.roomDB = 60.0f;
    cold.roomWB = 47.0f;
    cold.roomRH = 35.0f;
    RunStudy(cold);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_GT(Study.CoilRH, 1.0f);
    EXPECT_GT(Study.CoilDB, Study.CoilWB);
    EXPECT_NEAR(Study.Reheat, 1.08 * 2000 * (60.0 - Study.CoilDB), 1.08 * 2000 * 0.05 + 0.5);
}

TEST_F(SummerCalcTest, FreshAirThatTakesTheLoads)
{
    // 4000 CFM: the first pass needs more air, so the flow is worked out for
    // the loads of the larger flow; the unit takes in all of it, which is its
    // fresh air (the amount entered stays as entered).
    StudyInput more;
    more.kind = "NA_PAF";
    more.fresh = 4000.0f;
    RunStudy(more);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_EQ(Study.ADP, 54.0f);
    EXPECT_GT(Study.SupplyFlow, 4000.0f);
    EXPECT_EQ(Study.FreshAirFlow, Study.SupplyFlow);
    EXPECT_EQ(Study.Reheat, 0.0f);
    EXPECT_EQ(Study.SupplyDB, kNotComputed);
    EXPECT_FLOAT_EQ(Study.FinalBF, 0.05f);
    EXPECT_EQ(Study.MixDB, Study.OutDB);
    // That flow, leaving the coil, carries the room's 100,000 Btu/h.
    EXPECT_NEAR(1.08 * Study.SupplyFlow * (Study.RoomDB - Study.CoilDB), 100000.0, 1.08 * Study.SupplyFlow * 0.05 + 20);

    // 7000 CFM: both passes need less air; the reheat road.
    ResetStudyState();
    StudyInput less = more;
    less.fresh = 7000.0f;
    RunStudy(less);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_NEAR(Study.ADP, 55.59f, k2);
    EXPECT_EQ(Study.SupplyFlow, 7000.0f);
    EXPECT_FLOAT_EQ(Study.FinalBF, 0.05f);
    // The reheat is worked out from the coil point at that dew point, so the
    // supply air leaves at 78 - 100000 / (1.08 x 7000) = 64.77 °F.
    EXPECT_NEAR(Study.Reheat, 1.08 * 7000 * (78.0 - Study.CoilDB) - 100000.0, 1.08 * 7000 * 0.05 + 0.5);
    EXPECT_GT(Study.Reheat, 0.0f);
    EXPECT_NEAR(Study.SupplyDB, 64.8f, k1);
    // The search for the reheat's target 0.8671 passed it at 56 °F; ESHF
    // keeps the value of the second pass.
    EXPECT_GT(Study.EshfReached, 0.8671f + 0.01f);
    EXPECT_LT(Study.ESHF, 0.8671f);
}

TEST_F(SummerCalcTest, FreshAirMoreHumidThanTheCoilCanDryStops)
{
    StudyInput in;
    in.kind = "NA_PAF";
    in.sens = 50000.0f;
    in.lat = 10000.0f;
    in.fresh = 10000.0f;
    in.outWB = 68.0f;
    in.roomDB = 60.0f;
    in.roomRH = 50.0f;
    in.roomWB = 50.382f;
    RunStudy(in);
    EXPECT_EQ(Study.ErrorCode, kCalcExcessFreshAir);
    EXPECT_EQ(Study.CoilDB, kNotComputed);
    EXPECT_EQ(Study.SupplyDB, kNotComputed);
    EXPECT_EQ(Study.CoilLoad, 0.0f);
}

TEST_F(SummerCalcTest, ImpossibleDataStopWithoutNaN)
{
    struct Case {
        const char* what;
        StudyInput in;
    };
    StudyInput noLoads;
    noLoads.sens = noLoads.lat = 0.0f;
    noLoads.fresh = 0.0f;
    StudyInput coldDryRoom;  // dew point far below any coil
    coldDryRoom.roomDB = 55.5f;
    coldDryRoom.roomWB = 44.688f;
    coldDryRoom.roomRH = 39.9f;
    coldDryRoom.kind = "AA_100";
    coldDryRoom.fresh = 0.1f;
    coldDryRoom.sens = 81635.0f;
    coldDryRoom.lat = 171102.0f;
    for (const Case& c : {Case{"zero supply flow", noLoads}, Case{"cold dry room", coldDryRoom}}) {
        ResetStudyState();
        RunStudy(c.in);
        EXPECT_EQ(Study.ErrorCode, kCalcImpossible) << c.what;
        for (float v : {Study.ESHF, Study.ADP, Study.SupplyFlow, Study.MixDB, Study.MixH, Study.AdpW,
                        Study.FreshAirSensLoad, Study.EshfLine})
            EXPECT_TRUE(std::isfinite(v)) << c.what;
        EXPECT_EQ(Study.CoilDB, kNotComputed) << c.what;
    }
}

TEST_F(SummerCalcTest, HighHumidityVariant)
{
    // Room 78 °F at 75 %, outdoor 95 °F / 80 °F: the main road's supply flow
    // of these loads rounds to 1000 and 9286 CFM.
    struct Case {
        float sens;
        float supplyFlow, reduced, water;
    } cases[] = {{9575.0f, 1000.0f, 672.0f, 1.0f}, {82702.0f, 9286.0f, 6248.0f, 9.0f}};
    for (const Case& c : cases) {
        ResetStudyState();
        Study.HighRHResults[3] = 3.0f;
        StudyInput in;
        in.outWB = 80.0f;
        in.roomWB = 72.0f;
        in.roomRH = 75.0f;
        in.sens = c.sens;
        in.lat = 2000.0f;
        in.fresh = 100.0f;
        RunStudy(in);
        ASSERT_EQ(Study.ErrorCode, 0);
        ASSERT_EQ(Study.SupplyFlow, c.supplyFlow);
        ASSERT_EQ(Study.HighRHCase, 1);
        const auto& r = Study.HighRHResults;
        EXPECT_EQ(r[24], c.reduced);
        EXPECT_EQ(r[26], c.water);
        EXPECT_FLOAT_EQ(r[17], Study.RoomWgr - 5.0f);
        EXPECT_EQ(r[14], Study.RoomWB);
        EXPECT_EQ(r[18], Study.RoomH);
        EXPECT_NEAR(r[16], r[17] / 7000.0f, 2e-6);
        EXPECT_GT(r[13], r[14]) << "supply drier than the room at its wet bulb";
        EXPECT_EQ(r[3], 3.0f) << "not written by the variant";
        EXPECT_EQ(r[9], 0.0f);
        EXPECT_EQ(r[15], 0.0f);
        EXPECT_EQ(r[22], kNotComputed);
        EXPECT_LT(r[19], Study.RoomDB);
        EXPECT_LT(r[7], r[1]) << "the coil cools the mixed air";
    }

    // A second study below 71 % clears the variant.
    StudyInput dry;
    dry.roomRH = 70.99f;
    RunStudy(dry);
    EXPECT_EQ(Study.HighRHCase, 0);
    dry.roomRH = 71.0f;
    RunStudy(dry);
    EXPECT_EQ(Study.HighRHCase, 1);
}

TEST_F(SummerCalcTest, HighHumidityVariantIsDroppedWhenItCannotBeComputed)
{
    // A supply flow so small that the reduced flow is 0: the variant divides
    // by it, so it is dropped and the main road's results stand.
    StudyInput tiny;
    tiny.kind = "AA_100";
    tiny.fresh = 0.1f;
    tiny.sens = 1.0f;
    tiny.lat = 0.5f;
    tiny.outWB = 80.0f;
    tiny.roomWB = 72.0f;
    tiny.roomRH = 75.0f;
    RunStudy(tiny);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_EQ(Study.SupplyFlow, 0.0f);
    EXPECT_EQ(Study.HighRHCase, 0);
    EXPECT_EQ(Study.HighRHResults[24], 0.0f);
    EXPECT_EQ(Study.HighRHResults[1], kNotComputed);

    // The 100 % fresh-air roads never run the variant.
    ResetStudyState();
    StudyInput fresh = tiny;
    fresh.kind = "NA_DPF";
    fresh.fresh = 2000.0f;
    RunStudy(fresh);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_EQ(Study.HighRHCase, 0);
    EXPECT_EQ(Study.HighRHResults[1], kNotComputed);
}

TEST_F(SummerCalcTest, CalculateReadsTheInputFileAndConvertsAMetricStudy)
{
    // The same study once in English units and once typed in °C, kcal/h and
    // m³/h: after the conversion on entry both give the same coil.
    ZeroVariables();
    Load({});
    Study.SensLoad = static_cast<float>(100000.0 / 3.970923f);
    Study.LatLoad = static_cast<float>(20000.0 / 3.970923f);
    Study.OutDB = 35.0f;
    Study.OutWB = 23.9f;
    Study.RoomDB = 25.6f;
    Study.RoomWB = 18.3f;
    Study.FreshAirFlow = Study.FreshAirGiven = 1700.0f;
    Study.MetricUnits = 1;
    Study.EnglishUnits = 0;
    Study.SupplyDB = kNotComputed;
    ASSERT_TRUE(WriteStudyInputFile("AAA_NA"));
    Calculate();
    ASSERT_EQ(Study.ErrorCode, 0);
    const StudyState metric = Study;
    EXPECT_EQ(metric.OutDB, 95.0f);
    EXPECT_EQ(metric.RoomDB, 78.1f);
    EXPECT_EQ(metric.FreshAirGiven, 1000.0f);

    ResetStudyState();
    StudyInput english;
    english.outWB = 75.0f;
    english.roomDB = 78.1f;
    english.roomWB = 64.9f;
    english.sens = metric.SensLoad;
    english.lat = metric.LatLoad;
    RunStudy(english);
    ASSERT_EQ(Study.ErrorCode, 0);
    EXPECT_EQ(Study.ADP, metric.ADP);
    EXPECT_EQ(Study.SupplyFlow, metric.SupplyFlow);
    EXPECT_EQ(Study.CoilH, metric.CoilH);
    EXPECT_FALSE(metric.AppPath.isEmpty());
}

TEST_F(SummerCalcTest, CalculateRefusesAnUnreadableInputFile)
{
    Study.OutDB = 33.0f;
    Calculate();  // no PSY_DAT.TMP at all
    EXPECT_EQ(Study.ErrorCode, kCalcInputUnreadable);
    EXPECT_EQ(Study.OutDB, 33.0f);

    Study.ErrorCode = 0;
    WriteFileBytes(StudyInputFilePath(), "\"AAA_NA\",1\r\n95,75,39.75\r\n78,65\r\n");
    Calculate();
    EXPECT_EQ(Study.ErrorCode, kCalcInputUnreadable);
    EXPECT_EQ(Study.OutDB, 33.0f) << "a short file changes nothing";
}

TEST_F(SummerCalcTest, AStudyOfItsOwnLeavesTheGlobalStudyAlone)
{
    // The same studies on a state of their own give the same bits as on the
    // program's state, which they never touch; a stop is the state's own too.
    const StudyInput studies[] = {{}, {"AA_100", 95, 75, 39.75f, 78, 65, 49.84f, 100000, 20000, "C", 0.1f},
                                  {"NA_PAF", 95, 75, 39.75f, 78, 65, 49.84f, 100000, 20000, "C", 7000},
                                  {"AAA_NA", 95, 75, 39.75f, 78, 40, 5.0f, 100000, 20000, "C", 1000}};
    for (const StudyInput& in : studies) {
        SCOPED_TRACE(testing::Message() << in.kind << " room WB " << in.roomWB);
        ResetStudyState();
        RunStudy(in);
        const StudyState onGlobal = Study;

        ResetStudyState();
        const StudyState untouched = Study;
        StudyState own = untouched;
        ZeroVariables(own);
        std::swap(own, Study);
        Load(in);
        std::swap(own, Study);
        CalculateStudy(QString::fromLatin1(in.kind), own);
        EXPECT_EQ(std::memcmp(&Study.OutDB, &untouched.OutDB, sizeof(float)), 0);
        EXPECT_EQ(Study.SupplyFlow, untouched.SupplyFlow);
        EXPECT_EQ(Study.CoilLoad, untouched.CoilLoad);
        EXPECT_EQ(Study.ErrorCode, untouched.ErrorCode);
        EXPECT_EQ(own.ErrorCode, onGlobal.ErrorCode);
        for (auto member : {&StudyState::SupplyFlow, &StudyState::CoilLoad, &StudyState::ADP,
                            &StudyState::MixDB, &StudyState::CoilDB, &StudyState::CoilWB,
                            &StudyState::CoilH, &StudyState::Reheat, &StudyState::BF})
            EXPECT_EQ(std::memcmp(&(own.*member), &(onGlobal.*member), sizeof(float)), 0);
        EXPECT_EQ(own.HighRHResults, onGlobal.HighRHResults);
    }
}

TEST_F(SummerCalcTest, ThousandsOfStudiesGiveTheBitsTheyGaveBefore)
{
    // Random studies over every road, some of them stopping; each leaves the
    // study state with exactly the bits it left before the searches were made
    // faster (fingerprints in the file beside this test). Mixing studies whose
    // outdoor air is drier than the room, and 100 % fresh air taking loads
    // that no line of the coil carries without a reheat, have their own
    // fingerprints; no other study moves. The fresh-air flow of 100 % fresh
    // air is the flow the unit supplies, and is checked apart.
    QFile file(QStringLiteral(VANTORA_SOURCE_DIR "/tests/summer/study_fingerprints.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> expected = file.readAll().split('\n');
    ASSERT_GE(expected.size(), fingerprints::kStudies);
    QFile movedFile(QStringLiteral(VANTORA_SOURCE_DIR "/tests/summer/study_fingerprints_dry_outdoor.txt"));
    ASSERT_TRUE(movedFile.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<int, QByteArray> moved;
    for (const QByteArray& line : movedFile.readAll().split('\n')) {
        const QList<QByteArray> items = line.simplified().split(' ');
        if (items.size() == 2 && !line.startsWith('#'))
            moved[items[0].toInt()] = items[1];
    }
    ASSERT_EQ(moved.size(), 334u);
    int stopped = 0, notSettled = 0;
    for (int n = 0; n < fingerprints::kStudies; ++n) {
        ResetStudyState();
        ZeroVariables();
        const QString kind = fingerprints::MakeStudy(n, Study);
        const StudyState input = Study;
        CalculateStudy(kind);
        // A fresh-air percentage whose supply flow never settles used to leave
        // its last pass; it is refused now, and its old bits no longer apply.
        if (Study.ErrorCode == kCalcNotSettled) {
            ++notSettled;
            continue;
        }
        stopped += Study.ErrorCode != 0;
        StudyState held = Study;
        if (input.KindFresh100 == 1) {
            if (Study.ErrorCode == 0) {
                EXPECT_EQ(Study.FreshAirFlow, Study.SupplyFlow) << "study " << n;
            }
            held.FreshAirFlow = input.FreshAirFlow;
        }
        const QByteArray found = QByteArray::number(static_cast<qulonglong>(fingerprints::Fingerprint(held)), 16)
                                     .rightJustified(16, '0');
        const auto other = moved.find(n);
        if (other == moved.end()) {
            ASSERT_EQ(found, expected[n].trimmed()) << "study " << n << " (" << kind.toStdString() << ")";
            continue;
        }
        ASSERT_EQ(found, other->second) << "study " << n << " (" << kind.toStdString() << ")";
        EXPECT_NE(found, expected[n].trimmed()) << n;
        if (kind == QStringLiteral("AAA_NA")) {
            // Outdoor air drier than the room: a dry coil with the room held
            // at the outdoor humidity, or the coil drying the air further with
            // the room as typed.
            EXPECT_EQ(Study.ErrorCode, 0) << n;
            if (Study.ESHF == 1.0f) {
                EXPECT_EQ(Study.RoomWgr, Study.OutWgr) << n;
            } else {
                EXPECT_LT(Study.FreshAirLatLoad, 0.0f) << n;
                EXPECT_NEAR(Study.RoomRH, input.RoomRH, 0.006) << n;
                EXPECT_NEAR(Study.RoomWB, input.RoomWB, 0.051) << n;
            }
        } else {
            // Stopped before; now a unit with its coil at 48 °F (warmer where
            // the amount typed is more than that coil needs) and a reheat, or
            // a room too dry for that coil.
            EXPECT_EQ(kind, QStringLiteral("NA_PAF")) << n;
            if (Study.ErrorCode == 0) {
                EXPECT_GE(Study.ADP, 48.0f) << n;
                EXPECT_GT(Study.Reheat, 0.0f) << n;
                EXPECT_EQ(CheckSummerResults(Study), SummerSoundness::Sound) << n;
            } else {
                EXPECT_EQ(Study.ErrorCode, kCalcRoomTooDryForCoil) << n;
            }
        }
    }
    EXPECT_GT(stopped, 0) << "the studies cover the stops as well";
    EXPECT_LT(stopped, fingerprints::kStudies / 5) << "most studies run through";
    EXPECT_LT(notSettled, fingerprints::kStudies / 20);
}
