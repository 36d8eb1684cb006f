// The calculation of an elementary process: the psychrometric routines of the
// process, the two value sets, the loads and the unit conversions, against the
// worked examples and against physics over the whole range the checks admit.
#include "process/ProcessCalc.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace process;

namespace {

// Rounded half up to two decimals, as the window shows a number.
double R2(double v) { return std::floor(v * 100.0 + 0.5) / 100.0; }

// Both sets of a process typed in English units with both wet bulbs given.
void EnglishProcess(float cfm, float dbIn, float wbIn, float dbOut, float wbOut, ValueSet& metric,
                    ValueSet& english)
{
    ValueSet shown{};
    shown[kFlow] = cfm;
    shown[kDBin] = dbIn;
    shown[kWBin] = wbIn;
    shown[kDBout] = dbOut;
    shown[kWBout] = wbOut;
    SetValues(shown, false, metric, english);
}

} // namespace

TEST(ProcessRoutines, WetBulbFromRelativeHumidity)
{
    struct Case { float t, rh; bool cooling; float wb, grains; };
    const Case cases[] = {
        {80, 50, true, 66.69f, 76.47f},   // interpolated between 66 and 67 °F
        {95, 50, true, 79.00f, 124.36f},  // the trial 79 °F is within the tolerance
        {50, 50, true, 42.00f, 26.54f},   // the same wet bulb from either start
        {50, 50, false, 42.00f, 26.54f},
        {5, 80, false, 4.00f, 5.69f},     // from -10 °F with Ferrel's equation
        {32, 50, true, 27.0f, 13.17f},    // below the cooling start of 30 °F
    };
    for (const Case& c : cases) {
        float wb = 0, grains = 0;
        ASSERT_TRUE(FindWB_AH(c.t, c.rh, c.cooling, wb, grains)) << c.t;
        EXPECT_NEAR(wb, c.wb, c.t == 32 ? 1.0 : 0.005) << c.t << " " << c.rh;
        EXPECT_DOUBLE_EQ(R2(grains), R2(c.grains)) << c.t << " " << c.rh;
    }
    // Saturated air: the wet bulb is the dry bulb, up to the interpolation.
    for (float t : {-5.0f, 20.0f, 55.5f, 80.0f, 129.0f}) {
        float wb = 0, grains = 0;
        ASSERT_TRUE(FindWB_AH(t, 100, true, wb, grains));
        EXPECT_NEAR(wb, t, 0.02) << t;
    }
    // Air so dry and cold that its wet bulb lies below the table is refused.
    float wb = 0, grains = 0;
    EXPECT_FALSE(FindWB_AH(-10, 50, false, wb, grains));
}

TEST(ProcessRoutines, RelativeHumidityAndEnthalpyFromWetBulb)
{
    float rh = 0, grains = 0, h = 0, w = 0;
    FindRH_AH(80, 67, rh, grains);
    EXPECT_NEAR(rh, 0.5101, 0.00005);
    EXPECT_DOUBLE_EQ(R2(grains), 78.05);
    FindEnthalpy(80, 67, h, w);
    EXPECT_DOUBLE_EQ(R2(h), 31.43);
    EXPECT_NEAR(w, 0.01115, 0.000005);

    FindRH_AH(68, 68, rh, grains);
    EXPECT_EQ(rh, 1.0f);
    // 130 °F is the last entry; -3.5 °F lies between -4 and -3 °F.
    FindRH_AH(130, 130, rh, grains);
    EXPECT_EQ(rh, 1.0f);
    FindRH_AH(-3.5f, -3.5f, rh, grains);
    EXPECT_EQ(rh, 1.0f);
    const double psMid = 0.03047 + 0.5 * (0.03213 - 0.03047);
    EXPECT_NEAR(grains, 7000.0 * 53.276 / 85.6 * psMid / (29.921 - psMid), 0.001);
}

TEST(ProcessCalculation, CoolingAndDehumidifyingInEnglishUnits)
{
    ValueSet m, e;
    EnglishProcess(1000, 80, 67, 55, 50, m, e);
    ASSERT_EQ(CheckStates(e, kWBGiven, kWBGiven), CalcRefusal::None);
    ASSERT_EQ(Calculate(e, m, kWBGiven, kWBGiven), CalcRefusal::None);
    EXPECT_DOUBLE_EQ(R2(e[kRHin]), 51.01);
    EXPECT_DOUBLE_EQ(R2(e[kWin]), 78.05);
    EXPECT_DOUBLE_EQ(R2(e[kHin]), 31.43);
    EXPECT_DOUBLE_EQ(R2(e[kRHout]), 70.78);
    EXPECT_DOUBLE_EQ(R2(e[kWout]), 45.37);
    EXPECT_DOUBLE_EQ(R2(e[kHout]), 20.23);
    EXPECT_DOUBLE_EQ(R2(e[kSens]), 27000.00);
    EXPECT_DOUBLE_EQ(R2(e[kLat]), 22227.04);
    // The metric set: flow and dry bulbs from the typed values, the rest from
    // the English results with the factors of the calculation.
    EXPECT_FLOAT_EQ(m[kFlow], 1700.0f);
    EXPECT_DOUBLE_EQ(R2(m[kDBin]), 26.67);
    EXPECT_DOUBLE_EQ(R2(m[kWBin]), 19.44);
    EXPECT_FLOAT_EQ(m[kRHin], e[kRHin]);
    EXPECT_FLOAT_EQ(m[kWin], static_cast<float>(e[kWin] * 0.1428578672369));
    EXPECT_FLOAT_EQ(m[kHin], static_cast<float>(e[kHin] * 0.555556));
    EXPECT_DOUBLE_EQ(R2(m[kSens]), 6799.42);
    EXPECT_DOUBLE_EQ(R2(m[kLat]), 5597.44);
    // Sensible load = 1.08 CFM ΔT, latent = 0.68 CFM ΔW: the balances hold.
    EXPECT_NEAR(e[kSens], 1.08 * 1000 * (80 - 55), 0.01);
    EXPECT_NEAR(e[kLat], 0.68 * 1000 * (e[kWin] - e[kWout]), 0.01);

    // The reverse process (heating and humidifying): the same loads, negative.
    ValueSet m2, e2;
    EnglishProcess(1000, 55, 50, 80, 67, m2, e2);
    ASSERT_EQ(Calculate(e2, m2, kWBGiven, kWBGiven), CalcRefusal::None);
    EXPECT_FLOAT_EQ(e2[kSens], -e[kSens]);
    EXPECT_NEAR(e2[kLat], -e[kLat], 0.005);
}

TEST(ProcessCalculation, RelativeHumidityGivenInMetricUnits)
{
    // 26.7 °C at 50 % cooled to 12.8 °C at 90 %: the wet bulbs come out of
    // the search started at 30 °F, the metric wet bulbs from them.
    ValueSet shown{}, m, e;
    shown[kFlow] = 3400;
    shown[kDBin] = 26.7f;
    shown[kRHin] = 50;
    shown[kDBout] = 12.8f;
    shown[kRHout] = 90;
    SetValues(shown, true, m, e);
    EXPECT_FLOAT_EQ(e[kFlow], 2000.0f);
    ASSERT_EQ(Calculate(e, m, kRHGiven, kReadFromFile), CalcRefusal::None);
    EXPECT_LT(m[kWBin], m[kDBin]);
    EXPECT_LT(m[kWBout], m[kDBout]);
    EXPECT_NEAR(m[kWBin], (e[kWBin] - 32.0) * 5.0 / 9.0, 1e-5);
    EXPECT_FLOAT_EQ(m[kRHin], 50.0f);
    EXPECT_GT(m[kSens], 0.0f);
    EXPECT_GT(m[kLat], 0.0f);
    float wb = 0, grains = 0;
    FindWB_AH(e[kDBin], 50, true, wb, grains);
    EXPECT_FLOAT_EQ(e[kWBin], wb);
    EXPECT_FLOAT_EQ(e[kWin], grains);
}

TEST(ProcessCalculation, StatesNoAirCanHaveAreRefused)
{
    struct Case { const char* what; float flow, dbIn, wbIn, rhIn; int16_t inMode; CalcRefusal refusal; };
    const Case cases[] = {
        {"valid", 1000, 80, 67, 0, kWBGiven, CalcRefusal::None},
        {"negative flow", -1000, 80, 67, 0, kWBGiven, CalcRefusal::ImpossibleState},
        {"dry bulb above the table", 1000, 131, 67, 0, kWBGiven, CalcRefusal::OutsideTable},
        {"dry bulb below the table", 1000, -11, -12, 0, kWBGiven, CalcRefusal::OutsideTable},
        {"wet bulb below the table", 1000, 20, -11, 0, kWBGiven, CalcRefusal::OutsideTable},
        {"wet bulb above dry bulb", 1000, 80, 80.5f, 0, kWBGiven, CalcRefusal::ImpossibleState},
        {"wet bulb equal to dry bulb", 1000, 80, 80, 0, kWBGiven, CalcRefusal::None},
        {"relative humidity above 100 %", 1000, 80, 0, 100.5f, kRHGiven, CalcRefusal::ImpossibleState},
        {"relative humidity of 100 %", 1000, 80, 0, 100, kRHGiven, CalcRefusal::None},
        {"negative relative humidity", 1000, 80, 0, -5, kRHGiven, CalcRefusal::ImpossibleState},
        {"file state above 100 %", 1000, 80, 0, 120, kReadFromFile, CalcRefusal::ImpossibleState},
    };
    for (const Case& c : cases) {
        ValueSet e{};
        e[kFlow] = c.flow;
        e[kDBin] = c.dbIn;
        e[kWBin] = c.wbIn;
        e[kRHin] = c.rhIn;
        e[kDBout] = 55;
        e[kWBout] = 50;
        EXPECT_EQ(CheckStates(e, c.inMode, kWBGiven), c.refusal) << c.what;
    }
    // A wet bulb so far below a hot dry bulb that the air would hold less
    // than no water is refused by the calculation.
    ValueSet m, e;
    EnglishProcess(1000, 130, 40, 55, 50, m, e);
    ASSERT_EQ(CheckStates(e, kWBGiven, kWBGiven), CalcRefusal::None);
    EXPECT_EQ(Calculate(e, m, kWBGiven, kWBGiven), CalcRefusal::ImpossibleState);
    // Cold air given by its relative humidity whose wet bulb lies below the
    // table; and cold, dry air for which the equations give less than no
    // water.
    ValueSet shown{};
    shown[kFlow] = 1000;
    shown[kDBin] = -10;
    shown[kRHin] = 50;
    shown[kDBout] = 20;
    shown[kRHout] = 50;
    SetValues(shown, false, m, e);
    ASSERT_EQ(CheckStates(e, kRHGiven, kRHGiven), CalcRefusal::None);
    EXPECT_EQ(Calculate(e, m, kRHGiven, kRHGiven), CalcRefusal::OutsideTable);
    shown[kDBin] = -2;
    shown[kRHin] = 5;
    SetValues(shown, false, m, e);
    EXPECT_EQ(Calculate(e, m, kRHGiven, kRHGiven), CalcRefusal::ImpossibleState);
}

TEST(ProcessCalculation, EveryAdmittedStateIsPhysical)
{
    // Over the whole table, in both humidity modes: wet bulbs at or below
    // their dry bulb, humidities between dry and saturated air, enthalpy
    // rising with the moisture, every result finite.
    int states = 0;
    for (int db = -10; db <= 130; db += 4) {
        float lastWB = -1000, lastH = -1000;
        for (int rh = 10; rh <= 100; rh += 10) {
            ValueSet shown{}, m, e;
            shown[kFlow] = 1000;
            shown[kDBin] = static_cast<float>(db);
            shown[kRHin] = static_cast<float>(rh);
            shown[kDBout] = 70;
            shown[kWBout] = 60;
            SetValues(shown, false, m, e);
            ASSERT_EQ(CheckStates(e, kRHGiven, kWBGiven), CalcRefusal::None);
            const CalcRefusal r = Calculate(e, m, kRHGiven, kWBGiven);
            if (r != CalcRefusal::None) {
                EXPECT_LT(db, 20) << db << " " << rh;   // only cold, dry air is refused
                continue;
            }
            ASSERT_EQ(r, CalcRefusal::None) << db << " " << rh;
            ++states;
            EXPECT_LE(e[kWBin], db + 0.05f) << db << " " << rh;
            EXPECT_GE(e[kWBin], lastWB) << db << " " << rh;
            EXPECT_GT(e[kWin], 0.0f);
            EXPECT_GE(e[kHin], 0.24f * db) << db << " " << rh;   // never below dry air
            EXPECT_GE(e[kHin], lastH) << db << " " << rh;
            lastWB = e[kWBin];
            lastH = e[kHin];
            for (int i = kFlow; i <= kLat; ++i)
                ASSERT_TRUE(std::isfinite(e[i]) && std::isfinite(m[i])) << db << " " << rh << " " << i;

            // The state given by the wet bulb just found has about the
            // relative humidity it was found from (Carrier's equation on both
            // sides from 63 °F up).
            if (db >= 63) {
                float back = 0, grains = 0;
                FindRH_AH(static_cast<float>(db), e[kWBin], back, grains);
                EXPECT_NEAR(back * 100.0f, rh, 1.5) << db << " " << rh;
            }
        }
    }
    EXPECT_GT(states, 300);
}

TEST(ProcessLoads, EveryUnitFromTheShownLoad)
{
    // The loads of the worked example, stored from the numbers shown.
    const Loads fromBtu = LoadsFromBtu(27000.00f);
    EXPECT_DOUBLE_EQ(R2(fromBtu.Kcal), 6799.42);
    EXPECT_DOUBLE_EQ(R2(LoadsFromBtu(22227.04f).Kcal), 5597.44);
    EXPECT_FLOAT_EQ(fromBtu.Watt, static_cast<float>(fromBtu.Kcal / 0.8598554966));
    EXPECT_FLOAT_EQ(fromBtu.KW, static_cast<float>(fromBtu.Kcal / 859.8554966));

    const Loads fromKcal = LoadsFromKcal(1000);
    EXPECT_FLOAT_EQ(fromKcal.Btu, 3970.929956f);
    EXPECT_FLOAT_EQ(fromKcal.Watt, static_cast<float>(1000 / 0.8598554966));
    // A file's loads in W or kW: the kilowatts are the watts / 1000.
    const Loads fromWatt = LoadsFromWatt(2500);
    EXPECT_FLOAT_EQ(fromWatt.Watt, 2500.0f);
    EXPECT_FLOAT_EQ(fromWatt.KW, 2.5f);
    EXPECT_FLOAT_EQ(fromWatt.Kcal, static_cast<float>(2500 * 0.8598554966));
    const Loads fromKW = LoadsFromKW(2.5f);
    EXPECT_FLOAT_EQ(fromKW.Watt, 2500.0f);
    EXPECT_FLOAT_EQ(fromKW.Kcal, static_cast<float>(2.5 * 859.8554966));
    EXPECT_FLOAT_EQ(fromKW.Btu, static_cast<float>(static_cast<double>(fromKW.Kcal) * 3.970929956));
}

TEST(ProcessUnits, ConversionsOfTheShownNumbers)
{
    struct Case { const char* what; double (*convert)(double); double in, out; };
    const Case cases[] = {
        {"CFM to m³/h", FlowToMetric, 100, 170.0},
        {"°F to °C", TemperatureToMetric, 95, 35.0},
        {"wet bulb °F to °C", TemperatureToMetric, 70.2, 21.22},
        {"grains to g/kg", HumidityToMetric, 70, 10.00},
        {"Btu/lb to kcal/kg", EnthalpyToMetric, 30, 16.66},
        {"m³/h to CFM", FlowToEnglish, 170, 100.00},
        {"°C to °F", TemperatureToEnglish, 35, 95.00},
        {"g/kg to grains", HumidityToEnglish, 10, 70.00},
        {"kcal/kg to kJ/kg", EnthalpyKcalToKJ, 16.66, 69.75},
        {"kJ/kg to kcal/kg", EnthalpyKJToKcal, 69.75, 16.66},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(R2(c.convert(c.in)), c.out) << c.what;
    auto r3 = [](double v) { return std::floor(v * 1000.0 + 0.5) / 1000.0; };
    EXPECT_DOUBLE_EQ(r3(EnthalpyKcalToEnglish(16.66)), 30.008);
    EXPECT_DOUBLE_EQ(r3(EnthalpyKJToEnglish(69.75)), 30.007);
}

TEST(ProcessCalculation, SetValuesFillsTheOtherSystem)
{
    ValueSet shown{};
    for (int i = kFlow; i <= kLat; ++i) shown[i] = static_cast<float>(10 * i);
    ValueSet m, e;
    SetValues(shown, true, m, e);
    EXPECT_EQ(m, [&] { ValueSet v = shown; v[0] = 0; return v; }());
    EXPECT_FLOAT_EQ(e[kFlow], static_cast<float>(10 / 1.7));
    EXPECT_FLOAT_EQ(e[kDBin], 20 * 9.0f / 5.0f + 32);
    EXPECT_FLOAT_EQ(e[kRHin], 40.0f);
    EXPECT_FLOAT_EQ(e[kWin], static_cast<float>(50 / 0.1428578672369));
    EXPECT_FLOAT_EQ(e[kHin], static_cast<float>(60 / (0.2518301785 / 0.45359)));
    EXPECT_FLOAT_EQ(e[kSens], static_cast<float>(120 * 3.970929956));

    ValueSet m2, e2;
    SetValues(e, false, m2, e2);
    for (int i = kFlow; i <= kLat; ++i)
        EXPECT_NEAR(m2[i], m[i], 1e-3 * std::max(1.0f, std::fabs(m[i]))) << i;
}

TEST(ProcessRoutines, AWetBulbFromARelativeHumidityIsNeverAboveItsDryBulb)
{
    // 20.9 °F at 100 %: the search stops, within its tolerance, on 21 °F.
    int atTheDryBulb = 0;
    for (bool cooling : {false, true})
        for (int tenths = -100; tenths <= 1300; ++tenths) {
            const float t = float(tenths) / 10.0f;
            for (float rh : {98.0f, 99.0f, 100.0f}) {
                float wb = 0, grains = 0;
                if (!FindWB_AH(t, rh, cooling, wb, grains))
                    continue;
                ASSERT_LE(wb, t) << t << " " << rh;
                atTheDryBulb += wb == t;
            }
        }
    EXPECT_GT(atTheDryBulb, 0);
    float wb = 0, grains = 0;
    ASSERT_TRUE(FindWB_AH(20.9f, 100.0f, false, wb, grains));
    EXPECT_EQ(wb, 20.9f);
}
