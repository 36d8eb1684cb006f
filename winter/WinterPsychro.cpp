/*
 * Turns dry bulb plus relative humidity, wet bulb or humidity ratio into the other moist-air
 * values by calling the psychro kernel. Temperatures from the boxes pass through workingF first,
 * so the kernel receives °F even on a °C study. The two Find routines pick outdoor or room air by
 * selector and leave the wet bulbs in StudyState as well as in the caller's variables.
 */
#include "WinterPsychro.h"

#include "psychro/Psychro.h"

#include <cmath>
#include <limits>

using namespace psychro;

namespace winter {
namespace {

// The winter study's table reaches 150 °F; the relative-humidity routine of
// the boxes keeps to the table of the study states, -10..130 °F.
constexpr SaturationTable kWinterTable = SaturationTable::To150;
constexpr SaturationTable kBoxTable = SaturationTable::To130;

// The working dry bulb of a box: °C taken as °F rounded to 0.1 on a °C study.
float workingF(float t, bool celsius) { return celsius ? CelsiusToFahrenheit1(t) : t; }

} // namespace

float SaturationPressure(float tF) { return FindSatPressure(tF, kWinterTable); }

AirProperties AirFromWetBulb(float tF, float wbF)
{
    SaturationLookup lookup(kWinterTable);
    const float pv = Carrier(tF, wbF, lookup.pressure(wbF));
    AirProperties a;
    a.W = HumidityRatio(pv);
    // Grains come from the already rounded single W, not from pv: W = 0.01 gives about 70 gr/lb.
    a.Wgr = Single(double(kGrainsPerPound) * a.W);
    a.H = Enthalpy(tF, a.W);
    return a;
}

float WetBulbFromVapourPressure(float tF, float pw)
{
    SaturationLookup lookup(kWinterTable);
    return WetBulbSearch(lookup, tF, pw, kWinterFirstTrial, false);
}

float WetBulbOfAir(float tF, float w)
{
    const float wb = WetBulbFromVapourPressure(tF, VapourPressure(w));
    // The search can end below the table, so -10.4 becomes NaN while exactly -10 is kept.
    return std::isfinite(wb) && wb >= kTableFirst ? wb : std::numeric_limits<float>::quiet_NaN();
}

// A negative index, such as -1 for no selection, counts as °F.
bool CelsiusUnits(int unitsIndex) { return unitsIndex >= 0 && unitsIndex <= 4; }

void FindWB_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, int unitsIndex,
               StudyState& state)
{
    const bool outdoor = which == QLatin1String("n");
    if (!outdoor && which != QLatin1String("x"))
        return;
    // Converts into a local, so the caller's dry bulb keeps its unit: 20 °C is worked as 68.0 °F.
    const float t = workingF(outdoor ? outDB : roomDB, CelsiusUnits(unitsIndex));
    const WetBulbAndGrains air =
        AirFromRelativeHumidity(t, outdoor ? outRH : roomRH, state.IsSummer != 0, kWinterTable);
    if (outdoor) {
        state.OutWB = outWB = air.wetBulbF;
        outAH = air.grains;
    } else {
        state.RoomWB = roomWB = air.wetBulbF;
        roomAH = air.grains;
    }
}

void FindRH_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, int unitsIndex,
               StudyState& state)
{
    const bool celsius = CelsiusUnits(unitsIndex);
    // Both wet bulbs are stored before the selector is tested, because the room branch copies the
    // outdoor one back too.
    state.OutWB = workingF(outWB, celsius);
    state.RoomWB = workingF(roomWB, celsius);
    const bool outdoor = which == QLatin1String("n");
    if (!outdoor && which != QLatin1String("x"))
        return;
    const float t = workingF(outdoor ? outDB : roomDB, celsius);
    const float w = outdoor ? state.OutWB : state.RoomWB;
    const RatioAndGrains air = psychro::RelativeHumidityFromWetBulb(t, w, kBoxTable);
    const float ratio = air.ratio;
    const float grains = air.grains;
    if (outdoor) {
        outRH = ratio;
        outAH = grains;
    } else {
        roomRH = FiniteOrZero(Single(100.0 * ratio));
        roomAH = grains;
        outRH = 0.0f;
        outAH = 0.0f;
        // The caller's wet bulbs are now in °F. On a °C study they must be reloaded before another
        // call, or 10 °C, returned as 50, would be converted again to 122.
        outWB = state.OutWB;
        roomWB = state.RoomWB;
    }
}

bool IsAirOfRelativeHumidity(float dryBulb, float rh, int unitsIndex)
{
    return psychro::IsAirOfRelativeHumidity(workingF(dryBulb, CelsiusUnits(unitsIndex)), rh, kWinterTable);
}

bool IsAirOfWetBulb(float dryBulb, float wetBulb, int unitsIndex)
{
    const bool celsius = CelsiusUnits(unitsIndex);
    // Must name the same table as FindRH_AH, so that the answer fits that routine's range.
    return psychro::IsAirOfWetBulb(workingF(dryBulb, celsius), workingF(wetBulb, celsius), kBoxTable);
}

} // namespace winter
