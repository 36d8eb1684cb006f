#include "WinterPsychro.h"

#include "summer/Psychro.h"

#include <cfloat>
#include <cmath>

using namespace psychro;

namespace winter {
namespace {

constexpr float kFirstTrialKnownPressure = 7.0f;  // °F, supply and mixing points
constexpr float kFirstTrialSummer = 30.0f;        // °F, while the summer flag is set
constexpr float kFirstTrialWinter = 7.0f;         // °F, dry bulb 10 °F or more
constexpr float kFirstTrialVeryCold = -10.0f;     // °F, dry bulb below 10 °F
constexpr float kColdBoundary = 10.0f;            // °F

float single(double x)
{
    if (x > FLT_MAX)
        return INFINITY;
    if (x < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(x);
}

float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

// The working dry bulb of a box: °C taken as °F rounded to 0.1 on a °C study.
float workingF(float t, bool celsius) { return celsius ? CelsiusToFahrenheit1(t) : t; }

} // namespace

float SaturationPressure(float tF)
{
    SaturationLookup lookup;
    return lookup.pressure(tF);
}

AirProperties AirFromWetBulb(float tF, float wbF)
{
    SaturationLookup lookup;
    const float pv = Carrier(tF, wbF, lookup.pressure(wbF));
    AirProperties a;
    a.W = HumidityRatio(pv);
    a.Wgr = single(double(kGrainsPerPound) * a.W);
    a.H = Enthalpy(tF, a.W);
    return a;
}

float DryBulbFromEnthalpy(float h, float w)
{
    return single((double(h) - 1060.5 * w) / (0.24 + 0.45 * w));
}

float WetBulbFromVapourPressure(float tF, float pw)
{
    SaturationLookup lookup;
    return WetBulbSearch(lookup, tF, pw, kFirstTrialKnownPressure, false);
}

bool CelsiusUnits(int unitsIndex) { return unitsIndex >= 0 && unitsIndex <= 4; }

void FindWB_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, int unitsIndex,
               StudyState& state)
{
    const bool outdoor = which == QLatin1String("n");
    if (!outdoor && which != QLatin1String("x"))
        return;
    const float t = workingF(outdoor ? outDB : roomDB, CelsiusUnits(unitsIndex));
    const float r = single(double(outdoor ? outRH : roomRH) / 100.0);
    SaturationLookup lookup;
    const float pw = single(double(r) * lookup.pressure(t));
    const float start = state.IsSummer != 0 ? kFirstTrialSummer
                        : t >= kColdBoundary ? kFirstTrialWinter
                                             : kFirstTrialVeryCold;
    const float wb = finiteOrZero(WetBulbSearch(lookup, t, pw, start, true));
    const float grains = finiteOrZero(single(double(kGrainsPerPound) * HumidityRatio(pw)));
    if (outdoor) {
        state.OutWB = outWB = wb;
        outAH = grains;
    } else {
        state.RoomWB = roomWB = wb;
        roomAH = grains;
    }
}

void FindRH_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, int unitsIndex,
               StudyState& state)
{
    const bool celsius = CelsiusUnits(unitsIndex);
    state.OutWB = workingF(outWB, celsius);
    state.RoomWB = workingF(roomWB, celsius);
    const bool outdoor = which == QLatin1String("n");
    if (!outdoor && which != QLatin1String("x"))
        return;
    const float t = workingF(outdoor ? outDB : roomDB, celsius);
    const float w = outdoor ? state.OutWB : state.RoomWB;
    SaturationLookup lookup;
    const float psW = lookup.pressure(w);
    const float p = Carrier(t, w, psW);
    const float psT = lookup.pressure(t);
    const float ratio = psT != 0.0f ? finiteOrZero(single(double(p) / psT)) : 0.0f;
    const float grains = finiteOrZero(single(double(kGrainsPerPound) * HumidityRatio(p)));
    if (outdoor) {
        outRH = ratio;
        outAH = grains;
    } else {
        roomRH = finiteOrZero(single(100.0 * ratio));
        roomAH = grains;
        outRH = 0.0f;
        outAH = 0.0f;
        outWB = state.OutWB;
        roomWB = state.RoomWB;
    }
}

} // namespace winter
