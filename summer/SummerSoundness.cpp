#include "SummerSoundness.h"

#include "psychro/Psychro.h"

#include <algorithm>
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
// The dew-point search stops where the line's factor lies within this of the
// one the loads ask for.
constexpr double kEshfSearchTolerance = 0.01;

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

// The room's humidity ratio (gr/lb) at its design state. Where the outdoor air
// is drier than the room the calculation gives the room the outdoor humidity
// (the two then hold the same grains) and leaves the room's enthalpy that of
// its design state: the design humidity is read back from that enthalpy,
// within what the room can hold (more humid than the outdoor air, at most
// saturated at its dry bulb).
double DesignRoomGrains(const StudyState& s)
{
    if (s.RoomWgr != s.OutWgr)
        return s.RoomWgr;
    const double fromEnthalpy =
        psychro::kGrainsPerPound * static_cast<double>(psychro::HumidityRatioFromEnthalpy(s.RoomH, s.RoomDB));
    const double saturated =
        psychro::kGrainsPerPound * static_cast<double>(psychro::HumidityRatio(psychro::FindSatPressure(s.RoomDB)));
    return std::max(static_cast<double>(s.OutWgr), std::min(fromEnthalpy, saturated));
}

} // namespace

// The room's moisture leaves with the air that the unit takes back: the water
// the coil condenses from the supply air (mixing point to coil point) and what
// the outdoor air taken in is drier than the room at its design state must
// together take up the room's latent load, 0.68 x flow x grains. With the room
// air mixed in this is the supply air's own balance, 0.68 x flow x (room -
// supply); where the outdoor air is drier than the room it is also the road on
// which that dry air carries the load (where the coil stays dry). Beyond the
// rounding of the grains shown, the coil air may hold the humidity of the whole
// degree above the dew point, and the dew point's line may miss the loads'
// sensible heat factor by the search's tolerance.
bool CarriesLatentLoad(const StudyState& s)
{
    const double latent = s.LatLoad;
    if (!(latent > 0.0))
        return true;
    const double flow = s.SupplyFlow;
    const double outdoorFlow = s.KindRecirc100 == 1 ? 0.0
                               : s.KindFresh100 == 1 ? flow
                                                      : std::min(static_cast<double>(s.FreshAirFlow), flow);
    const double room = DesignRoomGrains(s);
    const double carried = psychro::kLatentFactor
                           * (flow * (static_cast<double>(s.MixWgr) - s.CoilWgr)
                              + outdoorFlow * (room - static_cast<double>(s.OutWgr)));

    const float adp = s.ADP;
    const double wholeDegree =
        psychro::kGrainsPerPound
        * (static_cast<double>(psychro::HumidityRatio(psychro::FindSatPressure(adp + static_cast<float>(kAdpWholeDegreeF))))
           - psychro::HumidityRatio(psychro::FindSatPressure(adp)));
    const double grainsRounding = 2.0 * kRoundedGrains;
    // A line within the tolerance of the factor f carries the sensible load
    // with up to 0.01 / (f - 0.01) of the whole load more or less latent heat;
    // a dry coil (f = 1) has no line searched.
    const double factor = std::clamp(static_cast<double>(s.ESHF), 2.0 * kEshfSearchTolerance, 1.0);
    const double searched = factor < 1.0 ? kEshfSearchTolerance / (factor - kEshfSearchTolerance)
                                               * (static_cast<double>(s.SensLoad) + s.Reheat + latent)
                                         : 0.0;
    const double allowance =
        psychro::kLatentFactor * (flow * (std::fabs(wholeDegree) + grainsRounding) + outdoorFlow * grainsRounding)
        + searched;
    return carried >= latent - allowance;
}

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
        if (!CarriesLatentLoad(s))
            return SummerSoundness::LatentBalance;
    }
    return SummerSoundness::Sound;
}

bool HighHumidityPointSound(const std::array<float, 27>& v)
{
    if (!(std::isfinite(v[24]) && v[24] > 0.0f) || !(v[25] >= 0.0f))
        return false;
    return !BeyondSaturation(v[1], v[2], v[5]) && !BeyondSaturation(v[7], v[8], v[11], kAdpWholeDegreeF);
}

UnsoundCause CauseOfUnsound(SummerSoundness verdict)
{
    switch (verdict) {
    case SummerSoundness::SensibleBalance:
    case SummerSoundness::CoilBelowSensibleLoad:
    case SummerSoundness::NegativeCoilLoad:
    case SummerSoundness::SupplyFlowNotPositive:
        return UnsoundCause::SensibleLoad;
    case SummerSoundness::BeyondSaturation:
        return UnsoundCause::Fog;
    default:
        return UnsoundCause::CoilState;
    }
}

bool AllOutdoorAirDriesTheRoom(const StudyState& s)
{
    if (!(s.OutWgr < s.RoomWgr))
        return false;
    float dewPoint = 0.0f;
    if (!psychro::FindSatTemperature(static_cast<float>(psychro::VapourPressure(s.OutW)), dewPoint))
        return false;
    const double b = 0.05;
    const double span = (1.0 - b) * (double(s.RoomDB) - dewPoint) - b * (double(s.OutDB) - s.RoomDB);
    if (!(span > 0.0))
        return false;
    const double flow = s.SensLoad / (psychro::kSensibleFactor * span);
    return psychro::kLatentFactor * flow * (double(s.RoomWgr) - s.OutWgr) > s.LatLoad;
}
