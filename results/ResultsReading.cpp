/*
 * Turns the study state into the values and captions that the results window and the printout
 * show. ReadResults picks the source of each box by season, study kind and whether a new supply
 * temperature is on show, then converts it with the helpers of ResultsUnits. Each value is wrapped
 * with its quantity, and its text is formed only when asked for. The study state is read and never
 * changed.
 */
#include "results/ResultsReading.h"

#include "results/ResultsUnits.h"

namespace {

const QString kNotComputedText = QStringLiteral("----");

ShownBox Of(double value, Shown quantity)
{
    // The unit helpers hand a "not computed" marker back unchanged but widened to double.
    // Narrowing it to float restores the exact value the test looks for.
    return ShownValue{value, quantity, !IsNotComputedMarker(static_cast<float>(value))};
}

} // namespace

QString ShownValue::text() const { return computed ? ShownText(quantity, value) : kNotComputedText; }

double ShownValue::number() const
{
    // An uncomputed value gives its raw marker here, so callers must look at `computed` before
    // using the number.
    return computed ? ShownNumber(quantity, value) : value;
}

ShownBox ShownOf(double value, Shown quantity) { return Of(value, quantity); }

QString ResultsReading::Caption(const QString& name) const
{
    for (const auto& [box, text] : Captions)
        if (box == name)
            return text;
    return {};
}

bool NewSupplyOnShow(const StudyState& s, const ResultsWindowState& w) { return w.NewSupplyShown && NewSupplyHeld(s); }

ResultsReading ReadResults(const StudyState& s, const ResultsWindowState& w)
{
    const int16_t code = w.ResultsUnitCode;
    const bool newSupply = NewSupplyOnShow(s, w);
    ResultsReading r;

    r.OutDB = Of(s.OutDB, Shown::Temperature);
    r.OutWB = Of(s.OutWB, Shown::Temperature);
    r.OutRH = Of(s.OutRH, Shown::RelativeHumidity);
    r.RoomDB = Of(s.RoomDB, Shown::Temperature);
    r.RoomWB = Of(s.RoomWB, Shown::Temperature);
    r.RoomRH = Of(s.RoomRH, Shown::RelativeHumidity);

    // The loads exactly as typed: converted to kcal/h and back, a load of W,
    // kW, RT or Btu/h would come back off in its last digits.
    const Shown typedLoads = PowerReading(s, code);
    const TypedLoads loads = LoadsAsTyped(s, code);
    r.Sens = Of(loads.Sens, typedLoads);
    // Left unset in winter, so the box is empty rather than showing 0.
    if (s.IsSummer)
        r.Lat = Of(loads.Lat, typedLoads);
    if (!s.KindRecirc100)
        r.FreshAir = Of(ShownFreshAirGiven(s), Shown::AirFlow);

    r.MixDB = Of(s.MixDB, Shown::Temperature);
    r.MixWB = Of(s.MixWB, Shown::Temperature);
    r.MixH = Of(ShownEnthalpy(s, code, s.MixH), Shown::Enthalpy);
    const bool supply = HasSupplyPoint(s);
    // The new supply state comes first, then a computed supply point, then the coil point.
    // LeavingWB and LeavingH follow the same order, so the three describe one state.
    r.LeavingDB = Of(newSupply ? s.NewSupplyDB : supply ? s.SupplyDB : s.CoilDB, Shown::Temperature);
    r.LeavingWB = Of(newSupply ? s.NewSupplyWB : supply ? s.SupplyWB : s.CoilWB, Shown::Temperature);
    r.LeavingH = Of(ShownEnthalpy(s, code, newSupply ? s.NewSupplyH : supply ? s.SupplyH : s.CoilH), Shown::Enthalpy);
    r.Flow = Of(newSupply ? s.NewAirFlow : s.SupplyFlow, Shown::AirFlow);
    r.FreshAirFlow = Of(ShownFreshAirFlow(s), Shown::AirFlow);

    // Powers in the window's units; a study with Btu/h loads and °C
    // temperatures shows them in Btu/h.
    const Shown power = PowerReading(s, code);
    r.Power = Of(ShownPower(s, code, newSupply ? s.NewCoilLoad : s.CoilLoad), power);
    if (s.IsSummer) {
        // A new supply temperature adds its reheat to the one already there: 1000 and 250 read as
        // 1250.
        const float reheat =
            newSupply ? static_cast<float>(static_cast<double>(s.Reheat) + s.NewReheat) : s.Reheat;
        r.Reheat = Of(ShownPower(s, code, reheat), power);
    } else if (s.IsWinter) {
        r.Reheat = Of(s.HumidifierWater, Shown::Water);
    }
    r.FreshAirSens = Of(ShownPower(s, code, s.FreshAirSensLoad), power);
    r.FreshAirLat = Of(ShownPower(s, code, s.FreshAirLatLoad), power);

    r.Captions = ResultsWindowUnitCaptions(s, code);
    return r;
}

TypedLoads LoadsAsTyped(const StudyState& s, int16_t unitCode)
{
    // A typed 0 counts as typed; only an unset optional falls back to the calculated load.
    return {s.TypedSensLoad.value_or(ShownPower(s, unitCode, s.SensLoad)),
            s.IsSummer ? s.TypedLatLoad.value_or(ShownPower(s, unitCode, s.LatLoad)) : 0.0};
}

ResultsWindowState WindowStateOf(const StudyState& s)
{
    ResultsWindowState w;
    w.ResultsUnitCode = ShownUnitCode(s);
    w.NewSupplyShown = NewSupplyHeld(s);
    return w;
}
