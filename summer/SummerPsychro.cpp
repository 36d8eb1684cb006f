/*
 * Moves air states and whole studies between metric and English units around a calculation that
 * works in °F and Btu/h. The two finders solve one air state at a time and leave its wet bulb in
 * Study in °F; on a metric study the caller must run Convert_Metric afterwards, as KeepHumidity
 * does. Convert_British turns the inputs before a calculation, Convert_Metric turns inputs and
 * results back. Neither records which units the study holds, so a repeated call converts again.
 */
#include "SummerPsychro.h"

#include "shell/StudyState.h"

#include <cmath>

using namespace psychro;

void FindWB_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, bool metric)
{
    const bool outdoor = which == QLatin1String("n");
    if (!outdoor && which != QLatin1String("x"))
        return;
    if (metric) {
        outDB = CelsiusToFahrenheit1(outDB);
        roomDB = CelsiusToFahrenheit1(roomDB);
        // The caller's Convert_Metric turns both wet bulbs to °C, so the one not searched for must
        // be in °F as well: 20 °C becomes 68 °F here and 20 °C again there. Left as it was, it
        // would come back as -6.7 °C.
        if (outdoor)
            Study.RoomWB = CelsiusToFahrenheit1(Study.RoomWB);
        else
            Study.OutWB = CelsiusToFahrenheit1(Study.OutWB);
    }
    // Whether the values describe air at all is not asked here; WetBulbFromRH checks that before
    // it calls.
    const WetBulbAndGrains air =
        AirFromRelativeHumidity(outdoor ? outDB : roomDB, outdoor ? outRH : roomRH, Study.IsSummer != 0);
    if (outdoor) {
        Study.OutWB = outWB = air.wetBulbF;
        outAH = air.grains;
    } else {
        Study.RoomWB = roomWB = air.wetBulbF;
        roomAH = air.grains;
    }
}

void FindRH_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, bool metric)
{
    Study.OutWB = outWB;
    Study.RoomWB = roomWB;
    const bool outdoor = which == QLatin1String("n");
    if (!outdoor && which != QLatin1String("x"))
        return;
    if (metric) {
        outDB = CelsiusToFahrenheit1(outDB);
        roomDB = CelsiusToFahrenheit1(roomDB);
        Study.OutWB = CelsiusToFahrenheit1(Study.OutWB);
        Study.RoomWB = CelsiusToFahrenheit1(Study.RoomWB);
    }
    const float t = outdoor ? outDB : roomDB;
    const float w = outdoor ? Study.OutWB : Study.RoomWB;
    const RatioAndGrains air = RelativeHumidityFromWetBulb(t, w);
    const float r = air.ratio;
    const float grains = air.grains;
    if (outdoor) {
        outRH = r;
        outAH = grains;
    } else {
        roomRH = FiniteOrZero(Single(100.0 * r));
        roomAH = grains;
    }
}

void Convert_British(StudyState& s)
{
    s.OutDB = CelsiusToFahrenheit1(s.OutDB);
    s.OutWB = CelsiusToFahrenheit1(s.OutWB);
    s.RoomDB = CelsiusToFahrenheit1(s.RoomDB);
    s.RoomWB = CelsiusToFahrenheit1(s.RoomWB);
    s.SensLoad = Single(double(s.SensLoad) * kBtuhPerKcalhExact);
    s.LatLoad = Single(double(s.LatLoad) * kBtuhPerKcalhExact);
    if (s.FreshAirKind == QLatin1String("C")) {
        s.FreshAirFlow = Round1(s.FreshAirFlow / kM3hPerCfm);
        s.FreshAirGiven = Round1(s.FreshAirGiven / kM3hPerCfm);
    }
}

void Convert_Metric(StudyState& s)
{
    s.OutDB = FahrenheitToCelsius1(s.OutDB);
    s.OutWB = FahrenheitToCelsius1(s.OutWB);
    s.RoomDB = FahrenheitToCelsius1(s.RoomDB);
    s.RoomWB = FahrenheitToCelsius1(s.RoomWB);
    // For kind C both the flow and the amount given are air flows and change together. For kind P
    // only the flow is converted, without rounding, and FreshAirGiven keeps its number.
    if (s.FreshAirKind == QLatin1String("C")) {
        s.FreshAirFlow = Round1(s.FreshAirFlow * kM3hPerCfm);
        s.FreshAirGiven = Round1(s.FreshAirGiven * kM3hPerCfm);
    } else if (s.FreshAirKind == QLatin1String("P")) {
        s.FreshAirFlow = Single(s.FreshAirFlow * kM3hPerCfm);
    }
    s.MixDB = FahrenheitToCelsius1(s.MixDB);
    s.MixWB = FahrenheitToCelsius1(s.MixWB);
    s.MixH = Single(s.MixH * kKcalkgPerBtulb);
    s.CoilDB = FahrenheitToCelsius1(s.CoilDB);
    s.CoilWB = FahrenheitToCelsius1(s.CoilWB);
    s.CoilH = Single(s.CoilH * kKcalkgPerBtulb);
    // The marker is no temperature and must not be converted as one, so the whole supply point
    // becomes 0. CheckSummerResults knows a supply point not computed by this marker and therefore
    // has to see the study before this step.
    if (s.SupplyDB == kNotComputed) {
        s.SupplyDB = s.SupplyWB = s.SupplyH = 0.0f;
    } else {
        s.SupplyDB = FahrenheitToCelsius1(s.SupplyDB);
        s.SupplyWB = FahrenheitToCelsius1(s.SupplyWB);
        s.SupplyH = Single(s.SupplyH * kKcalkgPerBtulb);
    }
    s.SupplyFlow = Round1(s.SupplyFlow * kM3hPerCfm);
    if (s.MetricUnits != 32) {
        for (float* load : {&s.SensLoad, &s.LatLoad, &s.CoilLoad, &s.FreshAirSensLoad,
                            &s.FreshAirLatLoad, &s.Reheat})
            *load = Single(double(*load) / kBtuhPerKcalhExact);
    }
}

// Zeroes inputs and results alike. With the kind empty, neither conversion touches the fresh-air
// flows. OutWgr, RoomWgr and MetricUnits keep their values.
void PSInitialize(StudyState& s)
{
    s.FreshAirKind.clear();
    for (float* v : {&s.CoilW, &s.SupplyW, &s.OutDB, &s.OutWB, &s.OutRH, &s.RoomDB, &s.RoomWB,
                     &s.RoomRH, &s.SensLoad, &s.LatLoad, &s.FreshAirGiven, &s.MixDB, &s.MixWB,
                     &s.MixH, &s.CoilDB, &s.CoilWB, &s.CoilH, &s.SupplyDB, &s.SupplyWB, &s.SupplyH,
                     &s.Reheat, &s.SupplyFlow, &s.CoilLoad, &s.FreshAirFlow, &s.NewSupplyDB,
                     &s.NewSupplyWB, &s.NewSupplyRH, &s.NewSupplyWgr, &s.NewSupplyH, &s.NewAirFlow,
                     &s.NewCoilLoad})
        *v = 0.0f;
    s.KindMixing = s.KindRecirc100 = s.KindFresh100 = s.FreshAirLoads = 0;
    s.HighRHCase = 0;
    s.HighRHResults.fill(0.0f);
}

void ZeroVariables(StudyState& s) { MarkResultsNotComputed(s, kNotComputed); }
