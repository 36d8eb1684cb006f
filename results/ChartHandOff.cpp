#include "ChartHandOff.h"

#include "psychro/Units.h"
#include "results/ResultsReading.h"
#include "results/ResultsUnits.h"

#include <cmath>

namespace {

// The humidity ratio (gr/lb) the calculation holds for a state; none when it
// holds none (the chart then finds it from the dry and wet bulb).
std::optional<double> Held(float grains)
{
    return grains > 0 ? std::optional<double>(grains) : std::nullopt;
}

// A state with its humidity ratio and the relative humidity the window shows
// of it (the outdoor air and the room's).
ChartPoint Point(float db, float wb, float grains, const ShownBox& rh)
{
    ChartPoint p{db, wb, 0, {}, Held(grains), {}};
    if (rh && rh->computed)
        p.RelHum = rh->number();
    return p;
}

// A state with its humidity ratio and the enthalpy `h` (held in kcal/kg or
// Btu/lb) as the window shows it, in the chart's unit: kJ/kg on a metric
// chart, where the window may show kcal/kg, Btu/lb on an inch-pound one.
ChartPoint Point(float db, float wb, float grains, float h, const StudyState& s, int16_t code)
{
    const ShownValue shown{ShownEnthalpy(s, code, h), Shown::Enthalpy, !IsNotComputedMarker(h)};
    const bool kcal = code != kResultsEnglish && (code != kResultsMetric || s.LoadUnitKcal);
    return {db, wb, 0, kcal ? shown.number() * psychro::kKjPerKcal : shown.number(), Held(grains), {}};
}

} // namespace

ChartRequest SettingData(const StudyState& s, const ResultsWindowState& w)
{
    const int16_t code = w.ResultsUnitCode;
    const int16_t metricUnits = MetricUnitsForCode(code);
    const ResultsReading shown = ReadResults(s, w);
    ChartRequest r;
    r.Tmin = -13;
    r.Tmax = 54;
    r.Xmax = 60;
    if (metricUnits == 0) {
        r.Tmin = static_cast<int32_t>(std::nearbyint(-13.0 * 9 / 5)) + 32;
        r.Tmax = static_cast<int32_t>(std::trunc(54.0 * 9 / 5)) + 32;
        r.Xmax = static_cast<int32_t>(std::floor(60 * 0.7)) * 10;
    }

    const bool newSupply = NewSupplyOnShow(s, w);
    const double reheat = newSupply ? static_cast<double>(s.Reheat) + s.NewReheat : s.Reheat;
    ChartProcessRecord& p = r.Process;
    if (s.OutDB > s.RoomDB)
        p.Kind = reheat == 0 ? 1 : 2;
    else if (s.OutDB < s.RoomDB)
        p.Kind = 3;
    else
        p.Kind = 0;

    // Each state at the humidity ratio its calculation found (held in gr/lb
    // in either unit system): reheat adds no water, so the supply air of a
    // summer study lies level with the air leaving the coil. A winter unit
    // taking all its air fresh mixes nothing: its mixing point is outdoor air.
    const bool winterFresh = s.IsWinter && !s.IsSummer && s.FreshAirLoads != 0;
    // The window shows the relative humidity of N and X only, and the
    // enthalpy of the others only.
    p.N = Point(s.OutDB, s.OutWB, s.OutWgr, shown.OutRH);
    p.M = Point(s.MixDB, s.MixWB, winterFresh ? s.OutWgr : s.MixWgr, s.MixH, s, code);
    p.T = newSupply ? Point(s.NewCoilDB, s.NewCoilWB, s.NewCoilWgr, s.NewCoilH, s, code)
                    : Point(s.CoilDB, s.CoilWB, s.CoilWgr, s.CoilH, s, code);
    if (newSupply)
        p.S = Point(s.NewSupplyDB, s.NewSupplyWB, s.NewSupplyWgr, s.NewSupplyH, s, code);
    else if (HasSupplyPoint(s))
        p.S = Point(s.SupplyDB, s.SupplyWB, s.SupplyWgr, s.SupplyH, s, code);
    else
        p.S = p.T;   // no supply point apart from the coil leaving point
    p.X = Point(s.RoomDB, s.RoomWB, s.RoomWgr, shown.RoomRH);
    const double adp = metricUnits == 0 ? s.ADP : (static_cast<double>(s.ADP) - 32) * 5 / 9;
    p.ADP = {adp, adp, 0, {}, {}, {}};
    return r;
}

ChartRequest ChartRequestForResults(const StudyState& s, const ResultsWindowState& w)
{
    ChartRequest r = SettingData(s, w);
    r.Winter = s.IsSummer == 0 && s.IsWinter != 0;
    const int16_t metricUnits = MetricUnitsForCode(w.ResultsUnitCode);
    const bool season = s.IsSummer != 0 || s.IsWinter != 0;
    if (metricUnits == 1 && season) {
        r.Units = 0;
        r.Tmin = -13;
        r.Tmax = s.IsSummer != 0 ? 54 : 65;
    } else if (metricUnits == 0 && season) {
        r.Units = 1;
        r.Tmin = 9;
        r.Tmax = s.IsSummer != 0 ? 129 : 149;
    } else {
        // Without a season flag the range stays SettingData's; the unit set
        // still follows the units of the values, so °F points never land on
        // a °C chart.
        r.Units = metricUnits == 0 ? 1 : 0;
    }
    return r;
}
