#include "SummerSoundness.h"

#include "psychro/Psychro.h"

#include <cmath>

namespace {

// The shown temperatures are rounded to 0.1 °F or 0.1 °C (0.18 °F), the flow to
// a whole CFM or m³/h: what the balance may miss through rounding alone.
constexpr double kShownTemperatureStepF = 0.2;
constexpr double kShownFlowStepCfm = 0.5;
// The calculation rounds the dry bulbs and humidity ratios it checks here to
// 0.1 °F and 0.1 gr/lb: each may stand half a step from the state computed.
constexpr double kRoundedDryBulbF = 0.05;
constexpr double kRoundedGrains = 0.05;
// The coil line runs from the apparatus dew point with the humidity of
// saturated air at the whole degree of the table at or above that point: the
// coil leaving point may hold what saturation gains over one degree (times
// the share of the line, below 1) more than at its own dry bulb.
constexpr double kAdpWholeDegreeF = 1.0;

bool BeyondSaturation(float dryBulb, float wetBulb, float grains, double tableRoundingF = 0.0)
{
    return psychro::BeyondSaturation(dryBulb, wetBulb, grains, kRoundedDryBulbF + tableRoundingF, kRoundedGrains);
}

// What the rounding of the capacity (a whole Btu/h) and of the two enthalpies
// it is worked from (0.01 Btu/lb each) can take from it.
double CoilLoadRounding(const StudyState& s)
{
    return 0.5 + psychro::kMassFlowFactor * std::fabs(static_cast<double>(s.SupplyFlow)) * 0.01;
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
    if (BeyondSaturation(s.MixDB, s.MixWB, s.MixWgr)
        || BeyondSaturation(s.CoilDB, s.CoilWB, s.CoilWgr, kAdpWholeDegreeF)
        || (supplyShown && BeyondSaturation(s.SupplyDB, s.SupplyWB, s.SupplyWgr, kAdpWholeDegreeF)))
        return SummerSoundness::BeyondSaturation;

    // Every road but the fresh air that only dries (whose supply is the room
    // air itself) carries the room's loads.
    if (s.KindMixing == 1 || s.KindRecirc100 == 1 || (s.KindFresh100 == 1 && s.FreshAirLoads == 2)) {
        // The supply air holds the room at its dry bulb: 1.08 x flow x
        // (room - supply) is the room's sensible load. Where the supply point
        // is not computed the coil's air is supplied and the reheat, added
        // after it, is part of what that air must carry.
        const double leaving = supplyShown ? s.SupplyDB : s.CoilDB;
        const double load = static_cast<double>(s.SensLoad) + (supplyShown ? 0.0 : s.Reheat);
        if (!psychro::CarriesSensibleLoad(s.SupplyFlow, static_cast<double>(s.RoomDB) - leaving, load,
                                          kShownTemperatureStepF, kShownFlowStepCfm))
            return SummerSoundness::SensibleBalance;
        // A coil that takes out less than the room's sensible load cannot hold
        // the room, whatever the humidity of the air it leaves.
        if (static_cast<double>(s.CoilLoad) < s.SensLoad - CoilLoadRounding(s))
            return SummerSoundness::CoilBelowSensibleLoad;
    }
    return SummerSoundness::Sound;
}

bool HighHumidityPointSound(const std::array<float, 27>& v)
{
    if (!(std::isfinite(v[24]) && v[24] > 0.0f) || !(v[25] >= 0.0f))
        return false;
    return !BeyondSaturation(v[1], v[2], v[5]) && !BeyondSaturation(v[7], v[8], v[11], kAdpWholeDegreeF);
}
