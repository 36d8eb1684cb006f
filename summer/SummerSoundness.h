// Whether the results of a summer calculation describe an air-handling unit
// that can exist. The coil method reaches, for some studies within the input
// limits, states that no unit can have: a negative reheat (the 48 °F restart
// below a dry room's dew point), a negative coil capacity, a wet bulb well
// above its dry bulb, or supply air that no longer carries the room's
// sensible load (the supply flow raised to the fresh air after the reheat
// was fixed), a coil that takes out less than the room's sensible load (the
// coil line starts from the humidity of the whole degree above the dew point,
// so with little latent load the coil air can come out wetter than the room),
// air that does not take up the room's latent load (100 % fresh air supplied
// whole and reheated, too humid for the room), or air beyond saturation: more
// water than saturated air holds at
// its dry bulb (fog), judged as the kernel judges it for both seasons. Such a
// study is refused instead of shown.
#pragma once

#include "shell/StudyState.h"

#include <array>

enum class SummerSoundness {
    Sound,
    NegativeReheat,
    NegativeCoilLoad,
    BeyondSaturation,   // fog by the humidity ratio, or a wet bulb above its dry bulb
    SupplyFlowNotPositive,
    SensibleBalance,
    CoilBelowSensibleLoad,  // the coil takes out less than the room's sensible load
    LatentBalance,          // the air taken back does not take up the room's latent load
};

// Checks the results of a complete calculation, as the calculation leaves
// them: English units, rounded, the supply point -100000 where there is none.
SummerSoundness CheckSummerResults(const StudyState& s);

// The room's moisture balance alone: whether the water the coil condenses
// from the supply air and what the outdoor air taken in is drier than the
// room together take up the room's latent load, within the roundings of the
// method (the check behind LatentBalance, on the roads that carry the loads).
bool CarriesLatentLoad(const StudyState& s);

// Whether the reduced-flow point of a humid room (the 26 values, English
// units, rounded) describes air that can exist: a positive flow, a coil
// capacity that is not negative, and mixing and coil points that are not
// beyond saturation, judged as the main points are.
bool HighHumidityPointSound(const std::array<float, 27>& values);

// Why a study's results describe no unit that can exist, beside the moisture
// its supply air cannot take up: a room humidity typed too low (a higher one
// gives a unit), supply air that cannot carry the sensible load, air leaving
// the coil as fog, a coil state the loads ask for that no coil reaches, or
// outdoor air so dry that all of it supplied would leave the room drier than
// typed.
enum class UnsoundCause { RoomTooDry, SensibleLoad, Fog, CoilState, OutdoorAirTooDry };

// The cause a soundness verdict (not Sound) names.
UnsoundCause CauseOfUnsound(SummerSoundness verdict);

// Whether all outdoor air, cooled without condensing (its coil at its own dew
// point, the bypass factor 0.05) in the flow that carries the room's sensible
// load, would take up more than the room's latent load from the room at its
// design state (English units, as the calculation holds them): outdoor air so
// dry that a unit of 100 % fresh air leaves the room drier than typed, which
// no coil can help.
bool AllOutdoorAirDriesTheRoom(const StudyState& s);
