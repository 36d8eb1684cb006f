// The winter calculation against its worked values, its stops and refusals,
// and the unit conversions of the study state.
#include "WinterStudyFixture.h"

#include "StudyTestSupport.h"
#include "TestSupport.h"
#include "shell/StudyState.h"
#include "shell/RecordFiles.h"
#include "winter/WinterCalc.h"
#include "winter/WinterChecks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace winter;

namespace {

class WinterCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        UseGreekSeparators();
    }
    TestFolder folder;
    std::vector<bool> waits;

    // Runs the study on a fresh state; answers scripted questions.
    StudyState Run(const WinterStudy& w, const std::vector<MsgAnswer>& answers = {})
    {
        StudyState s;
        ZeroVariables(s);
        FillWinterStudy(s, w);
        ScriptedMessages messages;
        messages.answers.assign(answers.begin(), answers.end());
        waits.clear();
        CalculateWinterStudy(s, [this](bool visible) { waits.push_back(visible); });
        shown = messages.shown;
        return s;
    }
    std::vector<MessageRequest> shown;
};

} // namespace

TEST_F(WinterCalcTest, SameUnitSupplyTemperatureFromTheRoomLoad)
{
    WinterStudy w;
    w.summerFlow = 500.0f;
    const StudyState s = Run(w);
    EXPECT_EQ(s.ErrorCode, 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(s.SupplyDB, 123.6f);  // 68 + 30000 / 540 = 123.56
    EXPECT_EQ(s.SupplyFlow, 500.0f);
    EXPECT_EQ(s.SummerAirFlow, 500.0f);
    EXPECT_TRUE(waits.empty());
}

TEST_F(WinterCalcTest, SupplyTemperatureLimits)
{
    // Room 68 °F, 1000 CFM: the load sets the supply temperature exactly.
    struct Case {
        const char* name;
        float load;
        std::vector<MsgAnswer> answers;
        int16_t code;
        std::vector<bool> waits;
        float supplyDB;  // unrounded on a stop
    } cases[] = {
        {"131 °F asks nothing", 63.0f * 1080.0f, {}, 0, {}, 131.0f},
        {"just above 131 °F asks, yes", 63.5f * 1080.0f, {MsgAnswer::Yes}, 0, {false, true}, 131.5f},
        {"just above 131 °F asks, no", 63.5f * 1080.0f, {MsgAnswer::No}, kSupplyTooHot, {false}, 131.5f},
        {"150 °F asks, yes", 82.0f * 1080.0f, {MsgAnswer::Yes}, 0, {false, true}, 150.0f},
        {"above 150 °F stops", 83.0f * 1080.0f, {MsgAnswer::OK}, kSupplyTooHot, {false}, 151.0f},
    };
    for (const Case& c : cases) {
        WinterStudy w;
        w.load = c.load;
        w.outRH = 50.0f;
        const StudyState s = Run(w, c.answers);
        EXPECT_EQ(s.ErrorCode, c.code) << c.name;
        EXPECT_EQ(waits, c.waits) << c.name;
        EXPECT_NEAR(s.SupplyDB, c.supplyDB, 1e-4f) << c.name;
        ASSERT_EQ(shown.size(), c.answers.size()) << c.name;
        if (c.code == kSupplyTooHot) {
            // Stopped before anything else: relative humidities as read, nothing rounded.
            EXPECT_EQ(s.OutRH, 50.0f) << c.name;
            EXPECT_EQ(s.SupplyFlow, 0.0f) << c.name;
            EXPECT_EQ(s.CoilLoad, 0.0f) << c.name;
        }
        if (!shown.empty()) {
            EXPECT_EQ(shown[0].title, c.supplyDB > 150.0f ? QStringLiteral("*** ΑΠΑΡΑΔΕΚΤΗ ΘΕΡΜΟΚΡΑΣΙΑ *** ")
                                                          : QStringLiteral("!!  ΠΡΟΣΟΧΗ   !!"));
        }
    }
}

TEST_F(WinterCalcTest, SeparateUnitFlowFromItsCoilTemperature)
{
    WinterStudy w;
    w.sameUnit = false;
    w.coilTemp = 113.0f;
    const StudyState s = Run(w);
    EXPECT_EQ(s.ErrorCode, 0);
    EXPECT_EQ(s.SupplyFlow, 617.0f);  // 30000 / (1.08 * 45) = 617.28
    EXPECT_EQ(s.SummerAirFlow, 617.0f);
    EXPECT_EQ(s.SupplyDB, 113.0f);
    // Before the rounding: the same flow through the heat carried.
    EXPECT_NEAR(1.08 * 617.28 * 45.0, 30000.0, 1.0);
}

TEST_F(WinterCalcTest, FreshAirPercentageBecomesAFlow)
{
    WinterStudy w;
    w.percent = true;
    w.fresh = 20.0f;
    const StudyState s = Run(w);
    EXPECT_EQ(s.ErrorCode, 0);
    EXPECT_EQ(s.FreshAirFlow, 200.0f);
    EXPECT_EQ(s.FreshAirKind, QStringLiteral("P"));
    WinterStudy amount = w;
    amount.percent = false;
    amount.fresh = 200.0f;
    const StudyState a = Run(amount);
    EXPECT_EQ(s.MixDB, a.MixDB);
    EXPECT_EQ(s.CoilLoad, a.CoilLoad);
}

TEST_F(WinterCalcTest, WithoutFreshAirTheMixingPointIsTheRoom)
{
    WinterStudy w;
    w.fresh = 0.0f;
    const StudyState s = Run(w);
    EXPECT_EQ(s.ErrorCode, 0);
    EXPECT_EQ(s.BF, 0.15f);
    EXPECT_EQ(s.MixDB, s.RoomDB);
    EXPECT_EQ(s.MixWgr, s.RoomWgr);
    EXPECT_EQ(s.CoilWgr, s.RoomWgr);
    EXPECT_EQ(s.SupplyWgr, s.RoomWgr);
    EXPECT_EQ(s.HumidifierWater, 0.0f);
    EXPECT_EQ(s.HumidifierWaterKg, 0.0f);
    // 100 % recirculation arrives with 0.1 CFM of fresh air: a hair away.
    WinterStudy r = w;
    r.kind = 1;
    const StudyState rs = Run(r);
    EXPECT_EQ(rs.ErrorCode, 0);
    EXPECT_EQ(rs.FreshAirFlow, 0.1f);
    EXPECT_EQ(rs.MixDB, rs.RoomDB);
    EXPECT_NEAR(rs.HumidifierWaterKg, 0.0f, 0.01f);
}

TEST_F(WinterCalcTest, FreshAirBeyondTheSupplyAir)
{
    // Tested before the mixing point's wet bulb is searched for, which would
    // start from a point far outside the table.
    WinterStudy w;
    w.summerFlow = 1000.0f;
    w.fresh = 5000.0f;
    const StudyState s = Run(w);
    EXPECT_EQ(s.ErrorCode, kFreshAirExceedsSupply);
    EXPECT_LT(s.MixDB, s.OutDB);
    EXPECT_EQ(s.MixWB, 0.0f);  // never searched
    EXPECT_EQ(s.OutRH, 70.0f);  // percentages again, rounded to 0.01
    EXPECT_EQ(s.RoomRH, 40.0f);
    EXPECT_EQ(s.CoilLoad, 0.0f);
    // As much fresh air as supply air is the outdoor point, not refused.
    w.fresh = 1000.0f;
    const StudyState e = Run(w);
    EXPECT_EQ(e.ErrorCode, 0);
    EXPECT_EQ(e.MixDB, e.OutDB);
}

TEST_F(WinterCalcTest, FreshAirAllTheWay)
{
    for (int kind : {2, 3}) {
        WinterStudy w;
        w.kind = kind;
        w.fresh = 400.0f;
        w.summerFlow = 1000.0f;
        const StudyState s = Run(w);
        EXPECT_EQ(s.ErrorCode, 0) << kind;
        EXPECT_EQ(s.SupplyFlow, 1000.0f) << kind;  // the larger summer flow
        EXPECT_EQ(s.MixDB, s.OutDB) << kind;
        EXPECT_EQ(s.MixWB, s.OutWB) << kind;
        EXPECT_EQ(s.MixH, s.OutH) << kind;
        EXPECT_EQ(s.CoilWgr, s.OutWgr) << kind;
        w.fresh = 1500.0f;
        const StudyState more = Run(w);
        EXPECT_EQ(more.SupplyFlow, 1500.0f) << kind;
        EXPECT_EQ(more.ErrorCode, 0) << kind;
    }
}

TEST_F(WinterCalcTest, OutdoorWetterThanTheRoomSetsTheRoomHumidity)
{
    // Outdoor 59 °F at 100 %, room 68 °F at 35 %: the room takes the outdoor
    // humidity ratio, 0.5033 / 0.69021 = 73 %. It is one state: its wet bulb
    // and enthalpy are those of 68 °F at that humidity, and the mixing point
    // mixes them.
    WinterStudy w;
    w.outDB = 59.0f;
    w.outRH = 100.0f;
    w.roomDB = 68.0f;
    w.roomRH = 35.0f;
    w.fresh = 100.0f;
    w.load = 10000.0f;
    const StudyState s = Run(w);
    EXPECT_EQ(s.ErrorCode, 0);
    EXPECT_EQ(s.RoomRH, 73.0f);
    EXPECT_EQ(s.BF, 0.05f);
    EXPECT_EQ(s.RoomWgr, s.OutWgr);
    EXPECT_EQ(s.OutRH, 100.0f);
    EXPECT_EQ(s.OutWB, 59.0f);
    EXPECT_EQ(s.SupplyWgr, s.RoomWgr);
    EXPECT_NEAR(s.HumidifierWaterKg, 0.0f, 0.005f);
    const double roomW = s.OutWgr / 7000.0;
    EXPECT_NEAR(s.RoomH, 0.24 * 68.0 + roomW * (1060.5 + 0.45 * 68.0), 0.02);
    EXPECT_NEAR(s.RoomH, 27.94, 0.02);  // 74.54 gr/lb; not the 21.85 Btu/lb of 35 %
    EXPECT_GT(s.RoomWB, 61.5f);         // not the 53.3 °F of 35 %
    EXPECT_LE(s.RoomWB, s.RoomDB);
    EXPECT_NEAR(AirFromWetBulb(s.RoomDB, s.RoomWB).Wgr, s.RoomWgr, 1.0);
    // Mixing 100 CFM of fresh air into 1000 CFM of supply.
    EXPECT_NEAR(s.MixH, 0.1 * s.OutH + 0.9 * s.RoomH, 0.011);
}

TEST_F(WinterCalcTest, RoundingOfTheResults)
{
    const StudyState s = Run(WinterStudy{});
    ASSERT_EQ(s.ErrorCode, 0);
    auto decimals = [](float v, double scale) {
        const double x = double(v) * scale;
        return std::fabs(x - std::round(x)) < 1e-3 * scale;
    };
    for (float v : {s.OutDB, s.OutWB, s.RoomDB, s.RoomWB, s.MixDB, s.MixWB, s.CoilDB, s.CoilWB,
                    s.SupplyDB, s.SupplyWB, s.OutWgr, s.RoomWgr, s.MixWgr, s.CoilWgr, s.SupplyWgr})
        EXPECT_TRUE(decimals(v, 10.0)) << v;
    for (float v : {s.OutH, s.RoomH, s.MixH, s.CoilH, s.SupplyH, s.OutRH, s.RoomRH,
                    s.HumidifierWater, s.HumidifierWaterKg})
        EXPECT_TRUE(decimals(v, 100.0)) << v;
    for (float v : {s.SupplyFlow, s.SummerAirFlow, s.CoilLoad, s.FreshAirSensLoad, s.FreshAirLatLoad})
        EXPECT_EQ(v, std::floor(v)) << v;
    // The fresh-air loads of the results come from the fresh-air flow.
    EXPECT_EQ(s.FreshAirSensLoad, std::floor(1.08 * s.FreshAirFlow * (double(s.RoomDB) - s.OutDB) + 0.5));
    EXPECT_EQ(s.HighRHResults[26], s.HumidifierWaterKg);
    EXPECT_GT(s.HumidifierWaterKg, 0.0f);
    EXPECT_EQ(s.BF, 0.15f);
}

TEST_F(WinterCalcTest, RefusesWhatNoUnitCanHave)
{
    struct Case {
        const char* name;
        WinterStudy study;
        int16_t code;
        std::vector<MsgAnswer> answers = {};
    };
    WinterStudy fog;  // cold air mixed with warm saturated room air fogs
    fog.outDB = 12.1f;
    fog.outRH = 75.6f;
    fog.roomDB = 85.0f;
    fog.roomRH = 100.0f;
    fog.load = 251329.0f;
    fog.fresh = 1581.0f;
    fog.summerFlow = 5055.0f;
    WinterStudy humidFresh;  // humid fresh air that takes no load
    humidFresh.kind = 3;
    humidFresh.outDB = 55.0f;
    humidFresh.outRH = 95.0f;
    humidFresh.roomDB = 68.0f;
    humidFresh.roomRH = 35.0f;
    humidFresh.load = 0.0f;
    humidFresh.sameUnit = false;
    humidFresh.coilTemp = 68.0f;
    humidFresh.fresh = 1000.0f;
    WinterStudy noFresh = humidFresh;  // 100 % fresh air without any
    noFresh.outDB = 14.0f;
    noFresh.outRH = 70.0f;
    noFresh.fresh = 0.0f;
    WinterStudy coilAtRoom;  // another unit whose coil leaves at room temperature
    coilAtRoom.sameUnit = false;
    coilAtRoom.coilTemp = 68.0f;
    WinterStudy coilBelowRoom = coilAtRoom;
    coilBelowRoom.coilTemp = 60.0f;
    WinterStudy noSummerFlow;  // the same unit without its summer flow
    noSummerFlow.summerFlow = 0.0f;
    WinterStudy freshBelowRoom = humidFresh;  // kind 3 supplying colder than the room
    freshBelowRoom.outDB = 14.0f;
    freshBelowRoom.outRH = 70.0f;
    freshBelowRoom.coilTemp = 32.0f;
    WinterStudy tinyLoad;  // 10 Btu/h at 45 °F above the room: a flow that rounds to 0
    tinyLoad.sameUnit = false;
    tinyLoad.load = 10.0f;
    tinyLoad.fresh = 0.0f;
    const Case cases[] = {
        {"mixing point fogs", fog, kFoggingPoint, {MsgAnswer::Yes}},  // supply 131.04 °F asks first
        {"100 % fresh air without fresh air", noFresh, kNoAirFlow},
        {"coil at room temperature", coilAtRoom, kCoilTempRefused},
        {"coil below room temperature", coilBelowRoom, kCoilTempRefused},
        {"same unit without flow", noSummerFlow, kNoAirFlow},
        {"fresh air supplied below room", freshBelowRoom, kCoilTempRefused},
        {"flow rounds to nothing", tinyLoad, kNoAirFlow},
    };
    for (const Case& c : cases) {
        const StudyState s = Run(c.study, c.answers);
        EXPECT_EQ(s.ErrorCode, c.code) << c.name;
        EXPECT_EQ(shown.size(), c.answers.size()) << c.name;  // the window shows the refusal
    }
    // The fogging mixing point of the example, as the method computes it.
    StudyState s;
    ZeroVariables(s);
    FillWinterStudy(s, fog);
    ScriptedMessages yes{MsgAnswer::Yes};
    CalculateWinterStudy(s);
    EXPECT_NEAR(s.MixDB, 62.2f, 0.06f);
    EXPECT_GT(s.MixWB, s.MixDB + 1.0f);
}

TEST_F(WinterCalcTest, ConvertBritishVectors)
{
    struct Case {
        int16_t metricUnits;
        const char* freshKind;
        float supplyDB, summerFlow;
        float expSupplyDB, expSummerFlow, expFresh, expLoad;
    } cases[] = {
        {1, "C", 45.0f, 1700.0f, 113.0f, 1000.0f, 1000.0f, 30000.0f * 3.9709229469299316f},
        {1, "C", -10000.0f, 1700.0f, -10000.0f, 1000.0f, 1000.0f, 30000.0f * 3.9709229469299316f},
        {32, "C", 45.0f, 0.0f, 113.0f, 0.0f, 1000.0f, 30000.0f},
        {1, "P", 45.0f, 0.0f, 113.0f, 0.0f, 1700.0f, 30000.0f * 3.9709229469299316f},
    };
    for (const Case& c : cases) {
        StudyState s;
        s.MetricUnits = c.metricUnits;
        s.FreshAirKind = QString::fromLatin1(c.freshKind);
        s.OutDB = -20.0f;
        s.OutWB = 45.0f;
        s.RoomDB = 20.0f;
        s.RoomWB = 5.05f;
        s.OutRH = 55.5f;
        s.FreshAirFlow = s.FreshAirGiven = 1700.0f;
        s.FreshAirAmount = 17.0f;
        s.SupplyDB = c.supplyDB;
        s.SummerAirFlow = c.summerFlow;
        s.SensLoad = s.LatLoad = 30000.0f;
        Convert_British(s);
        EXPECT_EQ(s.OutDB, -4.0f);
        EXPECT_EQ(s.OutWB, 113.0f);
        EXPECT_EQ(s.RoomDB, 68.0f);
        EXPECT_EQ(s.RoomWB, 41.1f);
        EXPECT_EQ(s.SupplyDB, c.expSupplyDB);
        EXPECT_EQ(s.SummerAirFlow, c.expSummerFlow);
        EXPECT_EQ(s.FreshAirFlow, c.expFresh);
        EXPECT_EQ(s.FreshAirGiven, c.expFresh);
        EXPECT_EQ(s.SensLoad, c.expLoad);
        EXPECT_EQ(s.LatLoad, c.expLoad);
        EXPECT_EQ(s.OutRH, 55.5f);
        EXPECT_EQ(s.FreshAirAmount, 17.0f);
    }
}

TEST_F(WinterCalcTest, ConvertMetricVectors)
{
    for (int16_t code : {1, 32}) {
        for (const char* kind : {"C", "P"}) {
            StudyState s;
            s.MetricUnits = code;
            s.FreshAirKind = QString::fromLatin1(kind);
            s.OutDB = -4.0f;
            s.OutWB = 113.0f;
            s.OutH = 10.0f;
            s.MixDB = s.CoilDB = s.RoomDB = 68.0f;
            s.SupplyDB = -100000.0f;
            s.SupplyWB = s.SupplyH = 5.0f;
            s.SupplyFlow = 1000.0f;
            s.FreshAirFlow = 123.45f;
            s.FreshAirGiven = 100.0f;
            s.CoilLoad = 39709.23f;
            s.HumidifierWaterKg = 1.25f;
            s.OutWgr = 20.0f;
            Convert_Metric(s);
            EXPECT_EQ(s.OutDB, -20.0f);
            EXPECT_EQ(s.OutWB, 45.0f);
            EXPECT_EQ(s.RoomDB, 20.0f);
            EXPECT_FLOAT_EQ(s.OutH, 10.0f * 0.2518301785f / 0.45359f);
            EXPECT_EQ(s.SupplyDB, 0.0f);
            EXPECT_EQ(s.SupplyWB, 0.0f);
            EXPECT_EQ(s.SupplyH, 0.0f);
            EXPECT_EQ(s.SupplyFlow, 1700.0f);
            if (kind[0] == 'C') {
                EXPECT_EQ(s.FreshAirFlow, 209.9f);  // 209.865 rounded
                EXPECT_EQ(s.FreshAirGiven, 170.0f);
            } else {
                EXPECT_EQ(s.FreshAirFlow, static_cast<float>(123.45f * 1.7));  // not rounded
                EXPECT_EQ(s.FreshAirGiven, 100.0f);
            }
            EXPECT_NEAR(s.CoilLoad, code == 32 ? 39709.23f : 10000.0f, 0.01f);
            EXPECT_EQ(s.HumidifierWaterKg, 1.25f);
            EXPECT_EQ(s.OutWgr, 20.0f);
        }
    }
}

TEST_F(WinterCalcTest, CalculateReadsTheInputFileOfAMetricStudy)
{
    // The same study typed in °C with kcal/h and m³/h, and in °F with Btu/h.
    WinterStudy w;
    w.outDB = 14.0f;   // -10 °C
    w.roomDB = 68.0f;  // 20 °C
    w.summerFlow = 1000.0f;
    w.fresh = 200.0f;
    w.load = 30000.0f;
    StudyState english;
    ZeroVariables(english);
    FillWinterStudy(english, w);
    english.SensLoad = static_cast<float>(7554.9 * 3.9709229469299316);

    ZeroVariables(Study);
    FillWinterStudy(Study, w);
    Study.MetricUnits = 1;
    Study.EnglishUnits = 0;
    Study.OutDB = -10.0f;
    Study.RoomDB = 20.0f;
    Study.OutWB = static_cast<float>((double(Study.OutWB) - 32.0) * 5.0 / 9.0);
    Study.RoomWB = static_cast<float>((double(Study.RoomWB) - 32.0) * 5.0 / 9.0);
    Study.SensLoad = 7554.9f;
    Study.SummerAirFlow = 1700.0f;
    Study.FreshAirFlow = Study.FreshAirGiven = 340.0f;
    ASSERT_TRUE(WriteStudyInputFile(KindWordOf(0)));
    english.OutWB = static_cast<float>(std::floor((double(Study.OutWB) * 9 / 5 + 32) * 10 + 0.5) / 10);
    english.RoomWB = static_cast<float>(std::floor((double(Study.RoomWB) * 9 / 5 + 32) * 10 + 0.5) / 10);
    Study.OutDB = 99.0f;  // read back from the file, not taken from the state
    ScriptedMessages none;
    Calculate();
    CalculateWinterStudy(english);
    ASSERT_EQ(Study.ErrorCode, 0);
    ASSERT_EQ(english.ErrorCode, 0);
    EXPECT_EQ(Study.AppPath, folder.path() + QChar('/'));
    for (auto [m, e] : {std::pair{Study.SupplyDB, english.SupplyDB}, {Study.MixDB, english.MixDB},
                        {Study.CoilDB, english.CoilDB}, {Study.CoilLoad, english.CoilLoad},
                        {Study.SupplyFlow, english.SupplyFlow}, {Study.HumidifierWaterKg, english.HumidifierWaterKg}})
        EXPECT_EQ(m, e);
    Convert_Metric();
    EXPECT_EQ(Study.OutDB, -10.0f);
    EXPECT_EQ(Study.SupplyFlow, 1700.0f);
    EXPECT_NEAR(Study.CoilLoad, english.CoilLoad / 3.970923f, 0.01f);

    // A missing or short file: a clear code, the state kept.
    Study.OutDB = 42.0f;
    WriteFileBytes(folder.file(QStringLiteral("PSY_DAT.TMP")), "\"AAA_NA\",0\r\n1,2\r\n");
    Calculate();
    EXPECT_EQ(Study.ErrorCode, kInputUnreadable);
    EXPECT_EQ(Study.OutDB, 42.0f);
}

TEST_F(WinterCalcTest, AllFreshAirIsSuppliedWarmEnoughForTheRoomLoadAndNoWarmer)
{
    // Room 68 °F, 30000 Btu/h. Whatever the unit, the air it supplies carries
    // the room load: 1.08 x flow x (supply - room) = load, to the rounding of
    // the shown flow and temperature.
    struct Case {
        const char* name;
        bool sameUnit;
        float summerFlow, coilTemp, fresh;
        float supplyDB, supplyFlow;
    } cases[] = {
        // The fresh air is more than the summer flow: supplied at
        // 68 + 30000 / (1.08 x 1500), not at 68 + 30000 / (1.08 x 1000).
        {"same unit, more fresh air than in summer", true, 1000.0f, 0.0f, 1500.0f, 86.5f, 1500.0f},
        {"same unit, less fresh air than in summer", true, 1000.0f, 0.0f, 400.0f, 95.8f, 1000.0f},
        // Another unit leaving at 113 °F would need 617 CFM; 1000 CFM of fresh
        // air carry the load at 68 + 30000 / 1080 = 95.8 °F.
        {"another unit, more fresh air than it needs", false, 0.0f, 113.0f, 1000.0f, 95.8f, 1000.0f},
        {"another unit, less fresh air than it needs", false, 0.0f, 113.0f, 400.0f, 113.0f, 617.0f},
    };
    for (const Case& c : cases) {
        WinterStudy w;
        w.kind = 2;
        w.sameUnit = c.sameUnit;
        w.summerFlow = c.summerFlow;
        w.coilTemp = c.coilTemp;
        w.fresh = c.fresh;
        const StudyState s = Run(w);
        ASSERT_EQ(s.ErrorCode, 0) << c.name;
        EXPECT_EQ(s.SupplyDB, c.supplyDB) << c.name;
        EXPECT_EQ(s.SupplyFlow, c.supplyFlow) << c.name;
        const double dt = double(s.SupplyDB) - s.RoomDB;
        EXPECT_NEAR(1.08 * s.SupplyFlow * dt, 30000.0, 1.08 * (0.1 * s.SupplyFlow + 0.5 * dt)) << c.name;
        EXPECT_TRUE(shown.empty()) << c.name;
    }

    // The supply-temperature limits are those of the air supplied: 300 CFM in
    // summer would supply at 160.6 °F, but 1000 CFM of fresh air at 95.8 °F.
    WinterStudy hot;
    hot.kind = 2;
    hot.summerFlow = 300.0f;
    hot.fresh = 1000.0f;
    const StudyState s = Run(hot);
    EXPECT_EQ(s.ErrorCode, 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(s.SupplyDB, 95.8f);
}

TEST_F(WinterCalcTest, AllFreshAirWetterThanTheRoomNeedsNoWater)
{
    // Outdoor 55 °F at 95 % is wetter than a room of 68 °F at 35 %. A
    // humidifier cannot take water out: it adds none, the supply keeps the
    // fresh air's humidity, and so does the room, whose relative humidity,
    // wet bulb and enthalpy follow from it.
    for (int kind : {2, 3}) {
        WinterStudy w;
        w.kind = kind;
        w.outDB = 55.0f;
        w.outRH = 95.0f;
        w.roomDB = 68.0f;
        w.roomRH = 35.0f;
        w.fresh = 1000.0f;
        w.summerFlow = 1000.0f;
        w.load = kind == 3 ? 0.0f : 30000.0f;
        w.sameUnit = kind == 2;
        w.coilTemp = 68.0f;
        const StudyState s = Run(w);
        ASSERT_EQ(s.ErrorCode, 0) << kind;
        EXPECT_EQ(s.HumidifierWater, 0.0f) << kind;
        EXPECT_EQ(s.HumidifierWaterKg, 0.0f) << kind;
        EXPECT_EQ(s.HighRHResults[26], 0.0f) << kind;
        EXPECT_EQ(s.RoomWgr, s.OutWgr) << kind;
        EXPECT_EQ(s.SupplyWgr, s.OutWgr) << kind;
        EXPECT_EQ(s.CoilWgr, s.OutWgr) << kind;
        EXPECT_EQ(s.CoilH, s.SupplyH) << kind;
        EXPECT_NEAR(s.CoilDB, s.SupplyDB, 0.1f) << kind;  // no humidifier between them
        EXPECT_GE(s.CoilDB, s.MixDB) << kind;              // the coil heats
        // The room: 55 °F at 95 % holds 0.41386 inHg; at 68 °F that is 60 %.
        const float ps55 = 0.43564f;
        const float ps68 = 0.69021f;
        // (The outdoor humidity comes from its wet bulb, found within the
        // search's tolerance.)
        EXPECT_NEAR(s.RoomRH, 100.0 * 0.95 * ps55 / ps68, 1.5) << kind;
        EXPECT_NEAR(s.RoomH, 0.24 * 68.0 + s.RoomWgr / 7000.0 * (1060.5 + 0.45 * 68.0), 0.02) << kind;
        EXPECT_LE(s.RoomWB, s.RoomDB) << kind;
        EXPECT_NEAR(AirFromWetBulb(s.RoomDB, s.RoomWB).Wgr, s.RoomWgr, 1.0) << kind;
        EXPECT_EQ(s.FreshAirLatLoad, 0.0f) << kind;
    }
}

TEST_F(WinterCalcTest, FogIsJudgedByTheHumidityRatio)
{
    // Outdoor 29.5 °F at 42.4 % mixed with a room of 72.4 °F at 98.4 %: the
    // mixing point holds 7 % more water than saturated air at its dry bulb,
    // though its wet bulb lies less than 1 °F above it.
    WinterStudy w;
    w.outDB = 29.5f;
    w.outRH = 42.4f;
    w.roomDB = 72.4f;
    w.roomRH = 98.4f;
    w.load = 3548.0f;
    w.summerFlow = 1025.0f;
    w.fresh = 691.0f;
    const StudyState s = Run(w);
    EXPECT_EQ(s.ErrorCode, kFoggingPoint);
    const float saturated = 7000.0f * psychro::HumidityRatio(SaturationPressure(s.MixDB));
    EXPECT_GT(s.MixWgr, 1.07f * saturated);
    EXPECT_LT(s.MixWB, s.MixDB + 1.0f);
    EXPECT_TRUE(psychro::BeyondSaturation(s.MixDB, s.MixWB, s.MixWgr));
    // Nothing rounded: a refused study is no result.
    EXPECT_EQ(s.RoomRH, 98.4f);
}

TEST_F(WinterCalcTest, FreshAirLoadsAreThoseOfTheFreshAir)
{
    // Room 68 °F, outdoor 14 °F: 1.08 x fresh-air flow x 54 °F.
    struct Case {
        const char* name;
        int kind;
        bool percent;
        float fresh;
        double flow;  // the fresh-air flow of the loads
    } cases[] = {
        {"an amount", 0, false, 200.0f, 200.0},
        {"a percentage of the supply", 0, true, 20.0f, 200.0},
        {"all of the supply air", 2, false, 400.0f, 1000.0},
        {"all of the supply air, without the loads", 3, false, 1500.0f, 1500.0},
        {"no fresh air with all air recirculated", 1, false, 0.0f, 0.0},
    };
    for (const Case& c : cases) {
        WinterStudy w;
        w.kind = c.kind;
        w.percent = c.percent;
        w.fresh = c.fresh;
        w.summerFlow = 1000.0f;
        if (c.kind == 3)
            w.load = 0.0f;
        const StudyState s = Run(w);
        ASSERT_EQ(s.ErrorCode, 0) << c.name;
        EXPECT_EQ(s.FreshAirSensLoad, std::floor(1.08 * c.flow * 54.0 + 0.5)) << c.name;
        EXPECT_EQ(s.FreshAirLatLoad, std::floor(0.68 * c.flow * (double(s.RoomWgr) - s.OutWgr) + 0.5)) << c.name;
    }

    // 746 m³/h of fresh air from -5 to 21 °C need about 6.5 kW, whatever the
    // supply flow (here 2,490 m³/h).
    WinterStudy metric;
    metric.metric = true;
    metric.outDB = -5.0f;
    metric.roomDB = 21.0f;
    metric.load = 20000.0f;  // kcal/h
    metric.summerFlow = 2490.0f;
    metric.fresh = 746.0f;
    // Converted to English units as Calculate does on reading the study.
    StudyState s;
    ZeroVariables(s);
    FillWinterStudy(s, metric);
    Convert_British(s);
    CalculateWinterStudy(s);
    ASSERT_EQ(s.ErrorCode, 0);
    Convert_Metric(s);
    const double watts = s.FreshAirSensLoad / 0.8598554730415344;
    EXPECT_NEAR(watts, 6500.0, 30.0);
}
