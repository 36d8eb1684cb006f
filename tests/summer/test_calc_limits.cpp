// Thousands of summer studies spread over the input limits of the summer
// window: every one finishes, with results or one of the documented stops,
// and no value of the study state is ever NaN or infinite.
#include "summer/SummerPsychro.h"
#include "summer/SummerCalc.h"

#include "shell/StudyState.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

namespace {

// Every single of the study state, by name, for the finiteness check.
std::vector<std::pair<const char*, float>> AllSingles(const StudyState& s)
{
    std::vector<std::pair<const char*, float>> v = {
        {"OutDB", s.OutDB}, {"OutWB", s.OutWB}, {"OutRH", s.OutRH}, {"RoomDB", s.RoomDB},
        {"RoomWB", s.RoomWB}, {"RoomRH", s.RoomRH}, {"SensLoad", s.SensLoad}, {"LatLoad", s.LatLoad},
        {"FreshAirFlow", s.FreshAirFlow}, {"FreshAirGiven", s.FreshAirGiven},
        {"OutW", s.OutW}, {"OutWgr", s.OutWgr}, {"OutH", s.OutH}, {"RoomW", s.RoomW},
        {"RoomWgr", s.RoomWgr}, {"RoomH", s.RoomH}, {"MixDB", s.MixDB}, {"MixWB", s.MixWB},
        {"MixRH", s.MixRH}, {"MixW", s.MixW}, {"MixWgr", s.MixWgr}, {"MixH", s.MixH},
        {"CoilDB", s.CoilDB}, {"CoilWB", s.CoilWB}, {"CoilRH", s.CoilRH}, {"CoilW", s.CoilW},
        {"CoilWgr", s.CoilWgr}, {"CoilH", s.CoilH}, {"SupplyDB", s.SupplyDB},
        {"SupplyWB", s.SupplyWB}, {"SupplyRH", s.SupplyRH}, {"SupplyW", s.SupplyW},
        {"SupplyWgr", s.SupplyWgr}, {"SupplyH", s.SupplyH}, {"ADP", s.ADP}, {"AdpW", s.AdpW},
        {"AdpWgr", s.AdpWgr}, {"AdpH", s.AdpH}, {"ESHF", s.ESHF}, {"EshfLine", s.EshfLine},
        {"BF", s.BF}, {"EshfReached", s.EshfReached}, {"FinalBF", s.FinalBF},
        {"SupplyFlow", s.SupplyFlow}, {"CoilLoad", s.CoilLoad}, {"Reheat", s.Reheat},
        {"FreshAirSensLoad", s.FreshAirSensLoad}, {"FreshAirLatLoad", s.FreshAirLatLoad},
    };
    for (size_t i = 1; i <= 26; ++i)
        v.emplace_back("HighRHResults", s.HighRHResults[i]);
    return v;
}

struct Kind {
    const char* word;
    int16_t mixing, recirc, fresh100, freshLoads;
};
constexpr Kind kKinds[] = {
    {"AAA_NA", 1, 0, 0, 0}, {"AA_100", 0, 1, 0, 0}, {"NA_PAF", 0, 0, 1, 2}, {"NA_DPF", 0, 0, 1, 1}};

} // namespace

TEST(SummerCalcLimits, EveryStudyOverTheInputLimitsFinishesWithFiniteValues)
{
    std::mt19937 random(20261217);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    int outcomes[3] = {0, 0, 0};
    for (int n = 0; n < 4000; ++n) {
        const Kind& kind = kKinds[n % 4];
        const bool percent = kind.mixing == 1 && (n / 4) % 2 == 1;
        ResetStudyState();
        Study.IsSummer = 1;
        Study.EnglishUnits = 1;
        Study.KindMixing = kind.mixing;
        Study.KindRecirc100 = kind.recirc;
        Study.KindFresh100 = kind.fresh100;
        Study.FreshAirLoads = kind.freshLoads;

        float outDB = std::round(uniform(68.0f, 130.0f) * 10) / 10;
        float roomDB = std::round(uniform(50.0f, std::min(92.0f, outDB - 9.0f)) * 10) / 10;
        float outRH = std::round(uniform(18.0f, 100.0f) * 100) / 100;
        // A third of the rooms are humid enough for the high-humidity variant.
        float roomRH = std::round((n % 3 == 0 ? uniform(71.0f, 80.0f) : uniform(35.0f, 80.0f)) * 100) / 100;
        float outWB = 0, outAH = 0, roomWB = 0, roomAH = 0;
        FindWB_AH("n", outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, false);
        FindWB_AH("x", outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, false);

        ZeroVariables();  // the wet bulbs found stay in the study
        Study.OutDB = outDB;
        Study.OutRH = outRH;
        Study.RoomDB = roomDB;
        Study.RoomRH = roomRH;
        const bool noLoads = kind.freshLoads == 1 && n % 5 == 0;
        Study.SensLoad = noLoads ? 0.0f : std::round(uniform(1000.0f, 600000.0f));
        Study.LatLoad = noLoads ? 0.0f : std::round(uniform(0.0f, 200000.0f));
        if (kind.recirc == 1) {
            Study.FreshAirKind = "C";
            Study.FreshAirFlow = Study.FreshAirGiven = 0.1f;
        } else if (percent) {
            Study.FreshAirKind = "P";
            Study.FreshAirFlow = Study.FreshAirGiven = std::round(uniform(1.0f, 100.0f));
        } else {
            Study.FreshAirKind = "C";
            Study.FreshAirFlow = Study.FreshAirGiven = std::round(uniform(10.0f, 30000.0f));
        }

        CalculateStudy(QString::fromLatin1(kind.word));

        const int16_t code = Study.ErrorCode;
        ASSERT_TRUE(code == 0 || code == kCalcExcessFreshAir || code == kCalcImpossible || code == kCalcNotSettled ||
                    code == kCalcRoomTooDryForCoil)
            << "study " << n << " code " << code;
        ++outcomes[code == 0 ? 0 : code == kCalcExcessFreshAir ? 1 : 2];
        for (const auto& [name, value] : AllSingles(Study))
            ASSERT_TRUE(std::isfinite(value)) << "study " << n << " " << kind.word << " " << name;
        if (code == 0 && kind.fresh100 == 0) {
            EXPECT_GT(Study.SupplyFlow, 0.0f) << "study " << n;
        }
    }
    // Within the limits the stops are the exception (very dry cold rooms whose
    // dew point no coil reaches, humid fresh air beyond what the coil can dry).
    EXPECT_GT(outcomes[0], 3000);
    EXPECT_GT(outcomes[1], 0);
}
