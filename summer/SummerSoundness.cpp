#include "SummerSoundness.h"

#include "psychro/Psychro.h"

#include <cmath>

namespace {

// The shown temperatures are rounded to 0.1 °F or 0.1 °C (0.18 °F), the flow to
// a whole CFM or m³/h: what the balance may miss through rounding alone.
constexpr double kShownTemperatureStepF = 0.2;
constexpr double kShownFlowStepCfm = 0.5;

bool WetBulbTooHigh(float dryBulb, float wetBulb)
{
    return !(wetBulb <= dryBulb + psychro::kWetBulbExcessAllowedF);
}

} // namespace

SummerSoundness CheckSummerResults(const StudyState& s)
{
    if (!(std::isfinite(s.SupplyFlow) && s.SupplyFlow > 0.0f))
        return SummerSoundness::SupplyFlowNotPositive;
    if (!(s.Reheat >= 0.0f))
        return SummerSoundness::NegativeReheat;
    if (!(s.CoilLoad >= 0.0f))
        return SummerSoundness::NegativeCoilLoad;

    const bool supplyShown = s.SupplyDB != kNotComputed;
    if (WetBulbTooHigh(s.MixDB, s.MixWB) || WetBulbTooHigh(s.CoilDB, s.CoilWB)
        || (supplyShown && WetBulbTooHigh(s.SupplyDB, s.SupplyWB)))
        return SummerSoundness::WetBulbAboveDryBulb;

    // On the mixing and recirculation roads the supply air holds the room at
    // its dry bulb: 1.08 x flow x (room - supply) is the room's sensible load.
    // Where the supply point is not computed the coil's air is supplied and
    // the reheat, added after it, is part of what that air must carry.
    if (s.KindMixing == 1 || s.KindRecirc100 == 1) {
        const double leaving = supplyShown ? s.SupplyDB : s.CoilDB;
        const double load = static_cast<double>(s.SensLoad) + (supplyShown ? 0.0 : s.Reheat);
        if (!psychro::CarriesSensibleLoad(s.SupplyFlow, static_cast<double>(s.RoomDB) - leaving, load,
                                          kShownTemperatureStepF, kShownFlowStepCfm))
            return SummerSoundness::SensibleBalance;
    }
    return SummerSoundness::Sound;
}
