// The moist-air routines of the winter study against their worked values.
#include "winter/WinterPsychro.h"

#include "winter/WinterCalc.h"

#include "shell/StudyState.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>

using namespace winter;

namespace {

constexpr int kCelsius = 1;     // kcal/h: °C temperatures
constexpr int kFahrenheit = 5;  // Btu/h with °F

// The nine arguments of FindWB_AH / FindRH_AH.
struct AirArgs {
    float outDB = 0, outWB = 0, outRH = 0, outAH = 0;
    float roomDB = 0, roomWB = 0, roomRH = 0, roomAH = 0;
};

void CallWB(const char* which, AirArgs& a, int units, StudyState& s)
{
    FindWB_AH(QString::fromLatin1(which), a.outDB, a.outWB, a.outRH, a.outAH, a.roomDB, a.roomWB,
              a.roomRH, a.roomAH, units, s);
}

void CallRH(const char* which, AirArgs& a, int units, StudyState& s)
{
    FindRH_AH(QString::fromLatin1(which), a.outDB, a.outWB, a.outRH, a.outAH, a.roomDB, a.roomWB,
              a.roomRH, a.roomAH, units, s);
}

float Round2(float v) { return static_cast<float>(std::floor(double(v) * 100.0 + 0.5) / 100.0); }

} // namespace

TEST(WinterPsychro, SaturationPressureInterpolatesBetweenWholeDegrees)
{
    struct Case {
        float t, expected;
    } cases[] = {
        {70.5f, 0.75196f}, {-4.5f, 0.029675f}, {-10.0f, 0.02203f}, {0.0f, 0.03764f},
        {-1.0f, 0.03572f}, {59.0f, 0.5033f},   {130.0f, 4.5274f},
        // The winter table goes on to 150 °F.
        {130.5f, 4.5274f + 0.5f * (4.6498f - 4.5274f)}, {149.25f, 7.3872f + 0.25f * (7.5727f - 7.3872f)},
        {150.0f, 7.5727f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SaturationPressure(c.t), c.expected, 2e-6f) << c.t;
    // Rising over the whole table, so every search has one crossing.
    for (float t = -10.0f; t < 150.0f; t += 0.25f)
        EXPECT_LT(SaturationPressure(t), SaturationPressure(t + 0.25f)) << t;
}

TEST(WinterPsychro, FindWB_AHWorkedValues)
{
    struct Case {
        float db, rh, wb, grains;
        float wbTolerance;
    } cases[] = {
        {32.0f, 80.0f, 30.0f, 21.10f, 0.0f},   {68.0f, 50.0f, 57.0f, 50.84f, 0.0f},
        {20.0f, 40.0f, 16.0f, 5.99f, 0.0f},    {-4.0f, 60.0f, -5.0f, 2.66f, 0.0f},
        {75.0f, 40.0f, 59.67f, 51.57f, 0.01f}, {59.0f, 100.0f, 59.0f, 74.54f, 0.0f},
    };
    // The target vapour pressures of the first two: RH times ps(DB).
    EXPECT_NEAR(0.8 * SaturationPressure(32.0f), 0.14424, 5e-6);
    EXPECT_NEAR(0.5 * SaturationPressure(68.0f), 0.34510, 5e-6);
    for (const Case& c : cases) {
        for (const char* which : {"n", "x"}) {
            StudyState s;
            AirArgs a;
            const bool outdoor = which[0] == 'n';
            (outdoor ? a.outDB : a.roomDB) = c.db;
            (outdoor ? a.outRH : a.roomRH) = c.rh;
            CallWB(which, a, kFahrenheit, s);
            const float wb = outdoor ? a.outWB : a.roomWB;
            const float grains = outdoor ? a.outAH : a.roomAH;
            EXPECT_NEAR(wb, c.wb, c.wbTolerance) << c.db << " " << c.rh;
            EXPECT_EQ(outdoor ? s.OutWB : s.RoomWB, wb);
            EXPECT_EQ(Round2(grains), c.grains) << c.db << " " << c.rh;
            // The dry bulb and the humidity are left as given; the other state untouched.
            EXPECT_EQ(outdoor ? a.outDB : a.roomDB, c.db);
            EXPECT_EQ(outdoor ? a.outRH : a.roomRH, c.rh);
            EXPECT_EQ(outdoor ? a.roomWB : a.outWB, 0.0f);
            EXPECT_EQ(outdoor ? s.RoomWB : s.OutWB, 0.0f);
        }
    }
}

TEST(WinterPsychro, FindWB_AHTakesACelsiusStudyInFahrenheit)
{
    StudyState s;
    AirArgs celsius{.roomDB = 20.0f, .roomRH = 50.0f};
    CallWB("x", celsius, kCelsius, s);
    AirArgs fahrenheit{.roomDB = 68.0f, .roomRH = 50.0f};
    CallWB("x", fahrenheit, kFahrenheit, s);
    EXPECT_EQ(celsius.roomWB, 57.0f);
    EXPECT_EQ(celsius.roomAH, fahrenheit.roomAH);
    EXPECT_EQ(celsius.roomDB, 20.0f);
    // Every °C position of the units list converts; the °F one does not.
    for (int units = 0; units <= 5; ++units) {
        AirArgs a{.outDB = 10.0f, .outRH = 80.0f};
        CallWB("n", a, units, s);
        AirArgs f{.outDB = units <= 4 ? 50.0f : 10.0f, .outRH = 80.0f};
        CallWB("n", f, kFahrenheit, s);
        EXPECT_EQ(a.outWB, f.outWB) << units;
    }
}

TEST(WinterPsychro, FindWB_AHFirstTrialAndEquationSwitch)
{
    // The first trial only changes where an interpolation starts from, never
    // which crossing is found: the result agrees with a search from every start.
    // The equation switch at 63 °F shows as a step in the wet bulb.
    StudyState winterStudy;
    StudyState summerStudy;
    summerStudy.IsSummer = 1;
    for (float db : {9.9f, 10.0f, 40.0f, 62.9f, 63.0f, 80.0f}) {
        AirArgs w{.outDB = db, .outRH = 60.0f}, s{.outDB = db, .outRH = 60.0f};
        CallWB("n", w, kFahrenheit, winterStudy);
        CallWB("n", s, kFahrenheit, summerStudy);
        EXPECT_LE(w.outWB, db) << db;
        EXPECT_NEAR(w.outWB, s.outWB, 0.5f) << db;
        EXPECT_GT(w.outWB, db - 15.0f) << db;
        if (db < 30.0f) {
            EXPECT_LT(w.outWB, 30.0f);  // below the summer start: found downwards
        }
    }
    // Just above 10 °F at a low humidity the wet bulb lies below the first
    // trial of 7 °F; it is found all the same, next to the one of 9.9 °F.
    AirArgs at10{.outDB = 10.0f, .outRH = 5.0f}, at99{.outDB = 9.9f, .outRH = 5.0f};
    CallWB("n", at10, kFahrenheit, winterStudy);
    CallWB("n", at99, kFahrenheit, winterStudy);
    EXPECT_LT(at10.outWB, 7.0f);
    EXPECT_NEAR(at10.outWB, at99.outWB, 0.5f);  // both within the search's tolerance
    EXPECT_LT(at99.outWB, at10.outWB);
    // Ferrel's equation just below 63 °F, Carrier's from 63 °F: the two differ
    // by more than the step of the dry bulb alone would explain.
    AirArgs below{.outDB = 62.99f, .outRH = 40.0f}, at{.outDB = 63.0f, .outRH = 40.0f};
    CallWB("n", below, kFahrenheit, winterStudy);
    CallWB("n", at, kFahrenheit, winterStudy);
    EXPECT_GT(std::fabs(at.outWB - below.outWB), 0.05f);
}

TEST(WinterPsychro, FindWB_AHWithoutMoistureAndOutsideTheTable)
{
    StudyState s;
    AirArgs dry{.outDB = 50.0f, .outRH = 0.0f};
    CallWB("n", dry, kFahrenheit, s);
    EXPECT_EQ(dry.outAH, 0.0f);
    EXPECT_TRUE(std::isfinite(dry.outWB));
    EXPECT_LT(dry.outWB, 50.0f);
    for (float db : {-40.0f, 200.0f, 1e9f}) {
        AirArgs a{.outDB = db, .outRH = 50.0f};
        CallWB("n", a, kFahrenheit, s);
        EXPECT_TRUE(std::isfinite(a.outWB)) << db;
        EXPECT_TRUE(std::isfinite(a.outAH)) << db;
    }
    AirArgs other{.outDB = 50.0f, .outRH = 50.0f};
    CallWB("N", other, kFahrenheit, s);
    EXPECT_EQ(other.outWB, 0.0f);
}

TEST(WinterPsychro, FindRH_AHWorkedValues)
{
    struct Case {
        int units;
        float db, wb;
        float ratio, grains;
        float workingWB;  // the wet bulb the routine works with, °F
    } cases[] = {
        {kFahrenheit, 80.0f, 67.0f, 0.5101f, 78.05f, 67.0f},
        {kFahrenheit, 68.0f, 68.0f, 1.0f, 102.87f, 68.0f},
        {kCelsius, 0.0f, -2.0f, 0.6326f, 16.67f, 28.4f},
        {kCelsius, -15.0f, -16.0f, 0.5172f, 3.68f, 3.2f},
    };
    for (const Case& c : cases) {
        StudyState s;
        AirArgs a{.outDB = c.db, .outWB = c.wb};
        CallRH("n", a, c.units, s);
        EXPECT_NEAR(a.outRH, c.ratio, 5e-5f) << c.db << " " << c.wb;
        EXPECT_EQ(Round2(a.outAH), c.grains) << c.db << " " << c.wb;
        EXPECT_EQ(s.OutWB, c.workingWB);
        // The outdoor call leaves its arguments but the results alone.
        EXPECT_EQ(a.outDB, c.db);
        EXPECT_EQ(a.outWB, c.wb);
        EXPECT_EQ(a.roomRH, 0.0f);
        EXPECT_EQ(a.roomAH, 0.0f);
    }
    StudyState s;
    AirArgs saturated{.outDB = 68.0f, .outWB = 68.0f};
    CallRH("n", saturated, kFahrenheit, s);
    EXPECT_EQ(saturated.outRH, 1.0f);
    // 2.38 g/kg after the window's conversion of the grains.
    AirArgs cold{.outDB = 0.0f, .outWB = -2.0f};
    CallRH("n", cold, kCelsius, s);
    EXPECT_EQ(std::floor(cold.outAH * 14.28578672369f + 0.5f) / 100.0f, 2.38f);
    // A typed 5.05 °C is worked with as 41.1 °F.
    AirArgs typed{.outDB = 10.0f, .outWB = 5.05f};
    CallRH("n", typed, kCelsius, s);
    EXPECT_EQ(s.OutWB, 41.1f);
    s.MetricUnits = 1;
    Convert_Metric(s);
    EXPECT_EQ(s.OutWB, 5.1f);
}

TEST(WinterPsychro, FindRH_AHRoomCallWritesBothGroups)
{
    for (int units : {kFahrenheit, kCelsius}) {
        StudyState s;
        AirArgs a{.outRH = 0.7f, .outAH = 30.0f, .roomDB = 68.0f, .roomWB = 57.0f};
        if (units == kCelsius) {
            a.roomDB = 20.0f;
            a.roomWB = 13.9f;  // 57.0 °F
        }
        CallRH("x", a, units, s);
        EXPECT_EQ(a.outRH, 0.0f);
        EXPECT_EQ(a.outAH, 0.0f);
        EXPECT_EQ(a.outWB, units == kCelsius ? 32.0f : 0.0f);
        EXPECT_EQ(a.roomWB, 57.0f);
        EXPECT_EQ(s.RoomWB, 57.0f);
        // In percent; 57 °F is the wet bulb of 68 °F at 50 % within the search's tolerance.
        EXPECT_NEAR(a.roomRH, 50.0f, 1.0f);
        EXPECT_NEAR(a.roomAH, 50.84f, 1.0f);
        EXPECT_EQ(a.roomDB, units == kCelsius ? 20.0f : 68.0f);
    }
}

TEST(WinterPsychro, FindRH_AHAtAndBeyondTheTableEnds)
{
    StudyState s;
    AirArgs top{.outDB = 130.0f, .outWB = 130.0f};
    CallRH("n", top, kFahrenheit, s);
    EXPECT_EQ(top.outRH, 1.0f);  // ps(130) is the last entry itself
    AirArgs negative{.outDB = -3.5f, .outWB = -3.5f};
    CallRH("n", negative, kFahrenheit, s);
    EXPECT_EQ(negative.outRH, 1.0f);
    for (auto [db, wb] : {std::pair{-40.0f, -45.0f}, std::pair{200.0f, 90.0f},
                          std::pair{60.0f, -60.0f}, std::pair{1e30f, 1e30f}}) {
        AirArgs a{.outDB = db, .outWB = wb};
        CallRH("n", a, kFahrenheit, s);
        EXPECT_TRUE(std::isfinite(a.outRH)) << db << " " << wb;
        EXPECT_TRUE(std::isfinite(a.outAH)) << db << " " << wb;
    }
}

TEST(WinterPsychro, WetBulbFromVapourPressureStaysBelowTheDryBulb)
{
    // Over the dry bulbs the supply and mixing points can have and the humidity
    // a room can hold: the wet bulb lies between the dew point and the dry bulb.
    for (float t = -4.0f; t <= 150.0f; t += 3.7f) {
        for (float gr : {2.0f, 20.0f, 60.0f, 120.0f, 200.0f}) {
            const float w = gr / 7000.0f;
            const float pv = static_cast<float>((85.6 / 53.276) * 29.921 * w / (1 + (85.6 / 53.276) * w));
            if (pv >= SaturationPressure(t))
                continue;  // beyond saturation at this dry bulb
            const float wb = WetBulbFromVapourPressure(t, pv);
            ASSERT_TRUE(std::isfinite(wb)) << t << " " << gr;
            EXPECT_LE(wb, t + 0.01f) << t << " " << gr;
            EXPECT_GE(SaturationPressure(wb) + 0.006f, pv) << t << " " << gr;
        }
    }
    EXPECT_EQ(WetBulbFromVapourPressure(59.0f, SaturationPressure(59.0f)), 59.0f);
}
