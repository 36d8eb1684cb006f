// Thousands of winter studies over the whole input range the checks admit:
// every one ends with a result or a named refusal, no result is NaN or
// infinite, and every result holds together physically.
#include "WinterStudyFixture.h"

#include "TestSupport.h"
#include "psychro/Psychro.h"
#include "shell/StudyState.h"
#include "winter/WinterCalc.h"
#include "winter/WinterChecks.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

using namespace winter;

namespace {

// The study state the calculate button hands to the calculation, after the
// conversion of a metric study (as Calculate does on reading PSY_DAT.TMP).
StudyState Prepare(const WinterStudy& t)
{
    StudyState s;
    ZeroVariables(s);
    FillWinterStudy(s, t);
    if (t.metric)
        Convert_British(s);
    return s;
}

float Uniform(std::mt19937& rng, float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(rng);
}

// One decimal, as a box holds it.
float Typed1(float v) { return std::round(v * 10.0f) / 10.0f; }

WinterStudy RandomStudy(std::mt19937& rng, bool metric, int kind, bool sameUnit, bool percent)
{
    WinterStudy t;
    t.metric = metric;
    t.kind = kind;
    t.sameUnit = sameUnit;
    t.percent = percent && kind == 0;
    // The ranges of the checks, °F; a metric study is typed in °C.
    const float outDB = Uniform(rng, -4.0f, 59.0f);
    const float roomDB = Uniform(rng, std::max(59.0f, outDB + 9.0f), 92.0f);
    t.outDB = Typed1(metric ? (outDB - 32.0f) * 5.0f / 9.0f : outDB);
    t.roomDB = Typed1(metric ? (roomDB - 32.0f) * 5.0f / 9.0f : roomDB);
    if (t.roomDB - (metric ? 5.0f : 9.0f) < t.outDB)
        t.roomDB = t.outDB + (metric ? 5.0f : 9.0f);
    t.outRH = Typed1(Uniform(rng, 30.0f, 100.0f));
    t.roomRH = Typed1(Uniform(rng, 35.0f, 100.0f));
    const float flowScale = metric ? 1.7f : 1.0f;
    const float loadScale = metric ? 1.0f / 3.970923f : 1.0f;
    t.load = kind == 3 && rng() % 2 ? 0.0f : std::round(std::exp(Uniform(rng, std::log(500.0f), std::log(600000.0f))) * loadScale);
    t.summerFlow = std::round(std::exp(Uniform(rng, std::log(100.0f), std::log(40000.0f))) * flowScale);
    // The coil list holds 25 to 54 °C; a separate unit for kind 3 supplies at room temperature.
    const float coilC = float(25 + rng() % 30);
    t.coilTemp = kind == 3 ? t.roomDB : metric ? coilC : Typed1(coilC * 9.0f / 5.0f + 32.0f);
    const float supplyGuess = sameUnit ? t.summerFlow / flowScale : 5000.0f;
    if (t.percent)
        t.fresh = float(1 + rng() % 100);
    else
        t.fresh = std::round(Uniform(rng, 0.0f, 1.3f) * supplyGuess * flowScale);
    return t;
}

// Answers the supply-temperature question alternately; records every box.
class Answers {
public:
    Answers()
    {
        platform::SetMessageResponder([this](const platform::MessageRequest& r) {
            ++boxes;
            if (r.buttons == MsgButtons::YesNo)
                return (yes = !yes) ? MsgAnswer::Yes : MsgAnswer::No;
            return MsgAnswer::OK;
        });
    }
    ~Answers() { platform::SetMessageResponder({}); }
    int boxes = 0;

private:
    bool yes = false;
};

bool Finite(const StudyState& s)
{
    for (float v : {s.OutDB, s.OutWB, s.OutRH, s.OutWgr, s.OutH, s.RoomDB, s.RoomWB, s.RoomRH,
                    s.RoomWgr, s.RoomH, s.MixDB, s.MixWB, s.MixWgr, s.MixH, s.CoilDB, s.CoilWB,
                    s.CoilWgr, s.CoilH, s.SupplyDB, s.SupplyWB, s.SupplyWgr, s.SupplyH, s.SupplyFlow,
                    s.SummerAirFlow, s.FreshAirFlow, s.CoilLoad, s.FreshAirSensLoad,
                    s.FreshAirLatLoad, s.HumidifierWater, s.HumidifierWaterKg, s.BF})
        if (!std::isfinite(v))
            return false;
    return true;
}

// The physics of a complete study, on the rounded results (English units).
void ExpectSound(const StudyState& s, const WinterStudy& t)
{
    const std::string at = t.describe();
    const double q = s.SupplyFlow;
    ASSERT_GT(q, 0.0) << at;
    if (t.kind >= 2) {
        EXPECT_GT(s.FreshAirFlow, 0.0f) << at;
        EXPECT_GE(q, s.FreshAirFlow - 0.5) << at;
    }
    // No point beyond saturation; the coil heats.
    for (auto [db, wb] : {std::pair{s.MixDB, s.MixWB}, std::pair{s.CoilDB, s.CoilWB},
                          std::pair{s.SupplyDB, s.SupplyWB}})
        EXPECT_LE(wb, db + 1.1f) << at;
    EXPECT_GE(s.CoilDB, s.MixDB - 0.15f) << at;
    EXPECT_GE(s.CoilH, s.MixH - 0.02f) << at;
    EXPECT_LE(s.SupplyDB, kSupplyStopF) << at;
    // The humidifier works at constant enthalpy and brings the air to the room's humidity.
    EXPECT_EQ(s.CoilH, s.SupplyH) << at;
    EXPECT_EQ(s.SupplyWgr, s.RoomWgr) << at;
    EXPECT_EQ(s.CoilWgr, t.kind >= 2 ? s.OutWgr : s.MixWgr) << at;
    // Heating capacity: 4.45 lb/h per CFM times the enthalpy rise. The shown
    // flow and enthalpies are rounded (the flow to a whole CFM).
    const double flowRounding = 0.5 / q;
    const double heat = 4.45 * q * (double(s.CoilH) - s.MixH);
    EXPECT_NEAR(s.CoilLoad, heat, 4.45 * q * 0.011 + std::fabs(heat) * flowRounding + 1.0) << at;
    // Humidifier water from the same flow and humidity rise.
    const double water = q * 1.7 * 0.00028 * (double(s.SupplyWgr) - s.CoilWgr);
    EXPECT_NEAR(s.HumidifierWaterKg, water,
                q * 1.7 * 0.00028 * 0.11 + std::fabs(water) * flowRounding + 0.006) << at;
    if (t.kind >= 2) {
        EXPECT_EQ(s.MixDB, s.OutDB) << at;
        EXPECT_EQ(s.MixH, s.OutH) << at;
        return;
    }
    // The mixing point lies between outdoor and room in proportion to the fresh air.
    const double qf = s.FreshAirFlow;
    const double share = qf / q;
    const double slack = 0.5 / q;  // the supply flow is rounded to a whole CFM
    const double mixDB = share * s.OutDB + (1.0 - share) * s.RoomDB;
    EXPECT_NEAR(s.MixDB, mixDB, 0.11 + slack * (double(s.RoomDB) - s.OutDB)) << at;
    EXPECT_GE(s.MixDB, s.OutDB - 0.05f) << at;
    EXPECT_LE(s.MixDB, s.RoomDB + 0.05f) << at;
    const double mixGr = share * s.OutWgr + (1.0 - share) * s.RoomWgr;
    EXPECT_NEAR(s.MixWgr, mixGr, 0.11 + slack * std::fabs(double(s.RoomWgr) - s.OutWgr)) << at;
    // The supply air carries the room's load.
    const double carried = 1.08 * q * (double(s.SupplyDB) - s.RoomDB);
    EXPECT_NEAR(carried, s.SensLoad, 0.05 * s.SensLoad + 1.08 * (0.5 * std::fabs(double(s.SupplyDB) - s.RoomDB) + 0.1 * q))
        << at;
}

} // namespace

TEST(WinterSweep, EveryStudyEndsWithASoundResultOrANamedRefusal)
{
    TestFolder folder;
    ResetStudyState();
    Answers answers;
    std::mt19937 rng(20261217);
    std::map<int, int> outcomes;
    int studies = 0;
    for (int round = 0; round < 300; ++round)
        for (bool metric : {false, true})
            for (int kind = 0; kind < 4; ++kind)
                for (bool sameUnit : {true, false})
                    for (bool percent : {false, true}) {
                        if (percent && kind != 0)
                            continue;  // the percentage is offered for mixing only
                        const WinterStudy t = RandomStudy(rng, metric, kind, sameUnit, percent);
                        StudyState s = Prepare(t);
                        const int boxesBefore = answers.boxes;
                        CalculateWinterStudy(s);
                        ++studies;
                        ++outcomes[s.ErrorCode];
                        const std::string at = t.describe();
                        if (s.ErrorCode == kSupplyTooHot) {
                            EXPECT_GT(answers.boxes, boxesBefore) << at;  // it said why
                            continue;
                        }
                        if (s.ErrorCode != 0) {
                            const WinterMessage m = WinterMessageFor(s.ErrorCode, s.MetricUnits, s.EnglishUnits, s.SupplyDB);
                            EXPECT_FALSE(m.title.isEmpty()) << "code " << s.ErrorCode << " " << at;
                            EXPECT_FALSE(m.text.isEmpty()) << at;
                            continue;
                        }
                        ASSERT_TRUE(Finite(s)) << at;
                        ExpectSound(s, t);
                        if (metric) {
                            Convert_Metric(s);
                            ASSERT_TRUE(Finite(s)) << at;
                        }
                    }
    // The refusals are the exception, not the rule.
    EXPECT_GT(outcomes[0], studies / 2);
    std::ostringstream summary;
    for (auto [code, n] : outcomes)
        summary << code << ": " << n << "  ";
    RecordProperty("outcomes", summary.str());
}

TEST(WinterSweep, CornersOfTheRanges)
{
    // Every combination of the bounds, in °F, for every kind and unit choice.
    TestFolder folder;
    ResetStudyState();
    Answers answers;
    for (float outDB : {-4.0f, 20.0f, 50.0f, 59.0f})
        for (float outRH : {30.0f, 100.0f})
            for (float roomDB : {68.0f, 92.0f})
                for (float roomRH : {35.0f, 100.0f})
                    for (int kind = 0; kind < 4; ++kind)
                        for (bool sameUnit : {true, false})
                            for (float load : {500.0f, 600000.0f})
                                for (float flow : {100.0f, 40000.0f}) {
                                    const WinterStudy t{false, outDB, outRH, roomDB, roomRH, load, kind, sameUnit,
                                                        flow, kind == 3 ? roomDB : 129.2f, false, flow / 2.0f};
                                    StudyState s = Prepare(t);
                                    CalculateWinterStudy(s);
                                    const std::string at = t.describe();
                                    if (s.ErrorCode == 0) {
                                        ASSERT_TRUE(Finite(s)) << at;
                                        ExpectSound(s, t);
                                    } else if (s.ErrorCode != kSupplyTooHot) {
                                        EXPECT_FALSE(WinterMessageFor(s.ErrorCode, 0, 1, s.SupplyDB).title.isEmpty())
                                            << s.ErrorCode << " " << at;
                                    }
                                }
}

namespace {

// Humidity (gr/lb) of saturated air at t °F, from the saturation table.
double SaturatedGrains(double tF)
{
    const double ps = psychro::FindSatPressure(float(std::clamp(tF, -10.0, 150.0)), psychro::SaturationTable::To150);
    return 7000.0 * (53.276 / 85.6) * ps / (29.921 - ps);
}

// The fresh-air flow the loads of the results are for.
double FreshAirFlowOf(const StudyState& s, const WinterStudy& t)
{
    if (t.kind == 1)
        return 0.0;
    if (t.kind >= 2)
        return s.SupplyFlow;
    return s.FreshAirFlow;
}

// The physics of every accepted study, on its rounded results (English units):
// nothing that a unit cannot have.
void ExpectPhysical(const StudyState& s, const WinterStudy& t)
{
    const std::string at = t.describe();
    const double q = s.SupplyFlow;
    ASSERT_TRUE(std::isfinite(q) && q > 0.0) << at;
    ASSERT_TRUE(std::isfinite(s.FreshAirFlow) && s.FreshAirFlow >= 0.0f) << at;
    if (t.kind >= 2) {
        EXPECT_GT(s.FreshAirFlow, 0.0f) << at;
    }
    struct Point {
        const char* name;
        float db, wb, grains;
    };
    const float mixGrains = t.kind >= 2 ? s.OutWgr : s.MixWgr;
    for (const Point& p : {Point{"N", s.OutDB, s.OutWB, s.OutWgr}, Point{"X", s.RoomDB, s.RoomWB, s.RoomWgr},
                           Point{"M", s.MixDB, s.MixWB, mixGrains}, Point{"T", s.CoilDB, s.CoilWB, s.CoilWgr},
                           Point{"S", s.SupplyDB, s.SupplyWB, s.SupplyWgr}}) {
        // Not above saturation by its humidity ratio (the shown dry bulb and
        // humidity are rounded to 0.1), and a wet bulb not above its dry bulb.
        EXPECT_LE(p.grains, SaturatedGrains(p.db + 0.05) * 1.0005 + 0.05) << p.name << " " << at;
        EXPECT_LE(p.wb, p.db) << p.name << " " << at;
    }
    // The room point is one state: its enthalpy and wet bulb are those of its
    // dry bulb and humidity (rounded to 0.1 °F, 0.1 gr, 0.01 Btu/lb; the wet
    // bulb within the search's tolerance).
    const double roomW = s.RoomWgr / 7000.0;
    EXPECT_NEAR(s.RoomH, 0.24 * s.RoomDB + roomW * (1060.5 + 0.45 * s.RoomDB), 0.03) << at;
    EXPECT_NEAR(winter::AirFromWetBulb(s.RoomDB, s.RoomWB).Wgr, s.RoomWgr, 1.5) << at;
    // The humidifier adds water; the coil heats.
    EXPECT_GE(s.HumidifierWater, 0.0f) << at;
    EXPECT_GE(s.HumidifierWaterKg, 0.0f) << at;
    EXPECT_GE(s.CoilDB, s.MixDB - 0.15f) << at;
    EXPECT_GE(s.CoilLoad, 0.0f) << at;
    const double heat = 4.45 * q * (double(s.CoilH) - s.MixH);
    EXPECT_NEAR(s.CoilLoad, heat, 4.45 * q * 0.011 + std::fabs(heat) * 0.5 / q + 1.0) << at;
    EXPECT_EQ(s.CoilH, s.SupplyH) << at;
    EXPECT_EQ(s.SupplyWgr, s.RoomWgr) << at;
    // Every road that carries the room load: the supply air carries it, to the
    // rounding of the shown flow and temperatures.
    if (t.kind <= 2) {
        const double dt = double(s.SupplyDB) - s.RoomDB;
        EXPECT_NEAR(1.08 * q * dt, s.SensLoad, 1.08 * (0.1 * q + 0.5 * std::fabs(dt)) + 1.0) << at;
    }
    // The fresh-air loads are the fresh air's, on the fresh-air flow.
    const double qf = FreshAirFlowOf(s, t);
    // (A percentage is of the unrounded flow; large loads are singles.)
    const double flowRounding = t.percent ? t.fresh / 100.0 * 0.5 : 0.0;
    const double sens = 1.08 * qf * (double(s.RoomDB) - s.OutDB);
    const double lat = 0.68 * qf * (double(s.RoomWgr) - s.OutWgr);
    EXPECT_NEAR(s.FreshAirSensLoad, sens,
                1.08 * flowRounding * (double(s.RoomDB) - s.OutDB) + 0.5 + 1.2e-7 * std::fabs(sens)) << at;
    EXPECT_NEAR(s.FreshAirLatLoad, lat,
                0.68 * flowRounding * std::fabs(double(s.RoomWgr) - s.OutWgr) + 0.5 + 1.2e-7 * std::fabs(lat)) << at;
}

} // namespace

TEST(WinterSweep, EveryAcceptedStudyIsPhysicalAndTheRefusalsAreCounted)
{
    // Studies as the window admits them: every kind, the fresh air as an
    // amount or a percentage, the same or another unit, °F or °C. All the air
    // fresh without the room loads has no load and supplies at room temperature.
    TestFolder folder;
    ResetStudyState();
    Answers answers;
    std::mt19937 rng(5200);
    std::map<std::string, int> counts;
    int studies = 0, accepted = 0;
    for (int round = 0; round < 400; ++round)
        for (bool metric : {false, true})
            for (int kind = 0; kind < 4; ++kind)
                for (bool sameUnit : {true, false})
                    for (bool percent : {false, true}) {
                        if (percent && kind != 0)
                            continue;
                        WinterStudy t = RandomStudy(rng, metric, kind, sameUnit, percent);
                        if (kind == 3)
                            t.load = 0.0f;
                        // The window's plausibility checks refuse the coldest wet bulbs.
                        StudyState typed;
                        FillWinterStudy(typed, t);
                        // The window also asks for a fresh-air amount, and offers
                        // percentages up to 99.
                        if (typed.OutWB <= (metric ? -12.0f : 10.4f) || typed.RoomWB <= (metric ? 10.0f : 50.0f)
                            || (kind != 1 && t.fresh == 0.0f) || (t.percent && t.fresh > 99.0f)) {
                            ++counts["refused by the window's checks"];
                            continue;
                        }
                        StudyState s = Prepare(t);
                        // What the room and outdoor air hold before the calculation.
                        const float outGr = winter::AirFromWetBulb(s.OutDB, s.OutWB).Wgr;
                        const float roomGr = winter::AirFromWetBulb(s.RoomDB, s.RoomWB).Wgr;
                        CalculateWinterStudy(s);
                        ++studies;
                        const std::string at = t.describe();
                        if (s.ErrorCode == kFoggingPoint) {
                            // The old test: a wet bulb more than 1 °F above its dry bulb.
                            const bool wetBulb = s.MixWB > s.MixDB + 1.0f || s.CoilWB > s.CoilDB + 1.0f
                                                 || s.SupplyWB > s.SupplyDB + 1.0f;
                            ++counts[wetBulb ? "fog, also by the wet bulb" : "fog, by the humidity ratio only (new)"];
                            continue;
                        }
                        if (s.ErrorCode == kLoadNotCarried) {
                            ++counts[kind >= 2 ? "load not carried, all air fresh (new)" : "load not carried, mixing"];
                            continue;
                        }
                        if (s.ErrorCode != 0) {
                            ++counts["code " + std::to_string(s.ErrorCode)];
                            continue;
                        }
                        ++accepted;
                        if (kind >= 2 && outGr > roomGr)
                            ++counts["all air fresh and wetter than the room: no water, room takes its humidity"];
                        if (kind <= 1 && s.BF == 0.05f)
                            ++counts["mixing with wetter fresh air: room takes its humidity"];
                        if (kind == 2 && s.FreshAirFlow > (sameUnit ? t.summerFlow / (metric ? 1.7f : 1.0f) : 0.0f)
                            && s.SupplyFlow == psychro::RoundWhole(s.FreshAirFlow))
                            ++counts["all air fresh, supply found for the fresh-air flow"];
                        ASSERT_TRUE(Finite(s)) << at;
                        ExpectPhysical(s, t);
                        if (HasFailure())
                            return;
                    }
    std::ostringstream summary;
    summary << studies << " studies, " << accepted << " accepted; ";
    for (const auto& [what, n] : counts)
        summary << what << ": " << n << "; ";
    std::cout << summary.str() << std::endl;
    RecordProperty("outcomes", summary.str());
    EXPECT_GT(accepted, studies / 2);
}
