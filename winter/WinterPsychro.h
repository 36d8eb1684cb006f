// Moist-air routines of the winter study, on the shared psychrometric kernel.
//
// English units throughout: °F, inHg, lb/lb, gr/lb, Btu/lb, at the standard
// atmosphere. Every working value is a single; each formula is evaluated in
// double precision and stored as a single before the next step uses it.
//
// The winter study uses the saturation table up to 150 °F (the supply and
// mixing points of a heating unit can be that warm); a look-up outside the
// table gives the kernel's defined value and never reads past the table.
#pragma once

#include "shell/StudyState.h"

#include <QString>

namespace winter {

// Humidity ratio (lb/lb), grains (gr/lb) and enthalpy (Btu/lb) of one air state.
struct AirProperties {
    float W = 0, Wgr = 0, H = 0;
};

// Saturation pressure (inHg) at t °F, interpolated between the whole degrees
// of the table -10..150 °F; at a whole degree the table value itself.
float SaturationPressure(float tF);

// The air of dry bulb t and wet bulb wb (°F): vapour pressure by Carrier's
// equation with the saturation pressure at the wet bulb, then W, 7000 W and h.
AirProperties AirFromWetBulb(float tF, float wbF);

// Wet bulb (°F) of air of dry bulb t (°F, up to 150) whose vapour pressure is pw
// (inHg): trials by whole degrees from 7 °F with Carrier's equation, stop within
// 0.005 inHg or interpolate between the last two trials. Bounded; when the air's
// vapour pressure lies below every trial the search steps down to the bottom of
// the table. The result may be non-finite only when t or pw is.
float WetBulbFromVapourPressure(float tF, float pw);

// Wet bulb (°F) of air of dry bulb t (°F) and humidity ratio w (lb/lb): the
// search above on the vapour pressure of w. NaN where the air has no wet bulb
// in the table (it would lie below -10 °F) or t or w is not finite.
float WetBulbOfAir(float tF, float w);

// True for the positions of the units list whose temperatures are in °C
// (watts, kcal/h, kW, refrigeration tons, Btu/h with °C: 0 to 4).
bool CelsiusUnits(int unitsIndex);

// `FindWB_AH`: wet bulb (°F) and humidity ratio (gr/lb) of the outdoor ("n")
// or the room ("x") air from its dry bulb and relative humidity (%).
// `unitsIndex` is the position of the units list: at 0 to 4 the dry bulb is in
// °C and is taken as °F rounded to 0.1. The search starts at 30 °F when
// `state.IsSummer` is non-zero, else at 7 °F (dry bulb 10 °F or more) or
// -10 °F; it uses Ferrel's equation below 63 °F dry bulb and Carrier's from
// 63 °F up. Writes the wet bulb into argument 3 or 7 and into `state.OutWB` or
// `state.RoomWB`, the grains into argument 5 or 9; changes no other argument.
// Any other selector does nothing. Results are always finite.
void FindWB_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, int unitsIndex,
               StudyState& state = Study);

// `FindRH_AH`: relative humidity and humidity ratio (gr/lb) of the outdoor
// ("n") or room ("x") air from its dry and wet bulbs, with Carrier's equation
// at every dry bulb and the table -10..130 °F. `state.OutWB` and `state.RoomWB`
// take arguments 3 and 7 first (converted to °F rounded to 0.1, with the dry
// bulbs, when `unitsIndex` is 0 to 4).
//   "n": argument 4 = the relative humidity as a ratio (1 when saturated),
//        argument 5 = grains; nothing else is written.
//   "x": argument 8 = the relative humidity in percent, argument 9 = grains,
//        arguments 4 and 5 = 0, arguments 3 and 7 = `state.OutWB` and
//        `state.RoomWB` (°F).
// Any other selector only sets the two wet bulbs of `state`. Dry bulbs
// outside the table give a defined, finite result (0 when the saturation
// pressure there is 0).
void FindRH_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, int unitsIndex,
               StudyState& state = Study);

// Whether the tables of FindWB_AH and FindRH_AH describe the air they would
// be given (psychro::IsAirOfRelativeHumidity, IsAirOfWetBulb): temperatures in
// the units of the list position `unitsIndex`, taken as those routines take
// them.
bool IsAirOfRelativeHumidity(float dryBulb, float rh, int unitsIndex);
bool IsAirOfWetBulb(float dryBulb, float wetBulb, int unitsIndex);

} // namespace winter
