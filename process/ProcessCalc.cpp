/*
 * Turns the given values of a process into two complete value sets, one English and one metric.
 * SetValues mirrors the shown set into the other unit system, CheckStates tests the given inputs,
 * and Calculate then fills in the derived elements, working on the English set and converting its
 * results. The order matters, because Calculate relies on inputs that CheckStates has accepted. No
 * state is kept between calls; the sets belong to the caller. PlausibleProcess judges a set that
 * is already complete, and the remaining functions convert loads and single values between units.
 */
#include "ProcessCalc.h"

#include "psychro/Psychro.h"
#include "psychro/Units.h"

#include <algorithm>
#include <cmath>

namespace process {

using namespace psychro;

// The vapour pressure is the saturation pressure at the dry bulb times the relative humidity, so
// 50 % gives half of it. The grains follow directly from that pressure and are set even when the
// function returns false; the wet bulb then holds only the table's first temperature, not a
// result.
bool FindWB_AH(float t, float rh, bool cooling, float& wetBulb, float& grains)
{
    SaturationLookup lookup;
    const float fraction = Single(double(rh) / 100.0);
    const float pw = Single(double(fraction) * lookup.pressure(t));
    grains = Single(double(kGrainsPerPound) * HumidityRatio(pw));

    // Air so dry that its wet bulb lies below the table: even the lowest trial
    // gives a vapour pressure above the air's.
    if (WetBulbBelowTable(lookup, t, pw)) {
        wetBulb = kTableFirst;
        return false;
    }
    // Near saturation the search may stop on the whole degree above the dry
    // bulb; air of 100 % or less has its wet bulb at its dry bulb at most.
    wetBulb = std::min(WetBulbSearch(lookup, t, pw, FirstWetBulbTrial(cooling, t), true), t);
    return true;
}

// Carrier gives the vapour pressure from the saturation pressure at the wet bulb; dividing it by
// the saturation pressure at the dry bulb gives the fraction. Calculate multiplies it by 100
// before storing it.
void FindRH_AH(float t, float w, float& rhFraction, float& grains)
{
    SaturationLookup lookup;
    const float p = Carrier(t, w, lookup.pressure(w));
    const float psT = lookup.pressure(t);
    rhFraction = Single(double(p) / psT);
    grains = Single(double(kGrainsPerPound) * HumidityRatio(p));
}

void FindEnthalpy(float t, float w, float& enthalpy, float& ratio)
{
    SaturationLookup lookup;
    const float p = Carrier(t, w, lookup.pressure(w));
    ratio = HumidityRatio(p);
    enthalpy = Enthalpy(t, ratio);
}

// The shown set must not be the same object as either output, since both are cleared before it is
// copied.
void SetValues(const ValueSet& shown, bool metricShown, ValueSet& metric, ValueSet& english)
{
    metric = {};
    english = {};
    ValueSet& from = metricShown ? metric : english;
    ValueSet& to = metricShown ? english : metric;
    from = shown;
    from[0] = 0.0f;
    for (int i = kFlow; i <= kLat; ++i) {
        const double v = from[i];
        double r = v;
        switch (i) {
        case kFlow:
            r = metricShown ? FlowToEnglish(v) : FlowToMetric(v);
            break;
        case kDBin: case kWBin: case kDBout: case kWBout:
            r = metricShown ? TemperatureToEnglish(v) : TemperatureToMetric(v);
            break;
        case kWin: case kWout:
            r = metricShown ? HumidityToEnglish(v) : HumidityToMetric(v);
            break;
        case kHin: case kHout:
            // A shown metric enthalpy is taken as kcal/kg here, so a value in kJ has to be
            // converted before the call.
            r = metricShown ? EnthalpyKcalToEnglish(v) : EnthalpyToMetric(v);
            break;
        case kSens: case kLat:
            r = metricShown ? v * kProcessBtuhPerKcalh : v / kProcessBtuhPerKcalh;
            break;
        default:  // relative humidities
            break;
        }
        to[i] = Single(r);
    }
}

CalcRefusal CheckStates(const ValueSet& e, int16_t inMode, int16_t outMode)
{
    // The finite test is needed beside the comparison, because NaN <= 0 is false and would pass.
    if (!std::isfinite(e[kFlow]) || e[kFlow] <= 0.0f)
        return CalcRefusal::ImpossibleState;
    struct State { int db, wb, rh; int16_t mode; };
    for (const State s : {State{kDBin, kWBin, kRHin, inMode}, State{kDBout, kWBout, kRHout, outMode}}) {
        if (!InTable(e[s.db]))
            return CalcRefusal::OutsideTable;
        if (RHGiven(s.mode)) {
            // Written as a negated range so that NaN is refused too; 0 is refused and exactly 100
            // accepted.
            if (!(e[s.rh] > 0.0f && e[s.rh] <= 100.0f))
                return CalcRefusal::ImpossibleState;
        } else {
            if (!InTable(e[s.wb]))
                return CalcRefusal::OutsideTable;
            // Equal temperatures pass: they describe saturated air.
            if (e[s.wb] > e[s.db])
                return CalcRefusal::ImpossibleState;
        }
    }
    return CalcRefusal::None;
}

CalcRefusal Calculate(ValueSet& e, ValueSet& m, int16_t inMode, int16_t outMode)
{
    // One direction serves both states and only picks the first trial of the wet bulb search.
    // Equal dry bulbs count as not cooling.
    const bool cooling = e[kDBin] > e[kDBout];
    struct State { int db, wb, rh, w, h; int16_t mode; };
    for (const State s : {State{kDBin, kWBin, kRHin, kWin, kHin, inMode},
                          State{kDBout, kWBout, kRHout, kWout, kHout, outMode}}) {
        if (RHGiven(s.mode)) {
            if (!FindWB_AH(e[s.db], e[s.rh], cooling, e[s.wb], e[s.w]))
                return CalcRefusal::OutsideTable;
        } else {
            float fraction = 0.0f;
            FindRH_AH(e[s.db], e[s.wb], fraction, e[s.w]);
            e[s.rh] = Single(double(fraction) * 100.0);
        }
        float ratio = 0.0f;
        // Needs the wet bulb, so it must follow the branch above, which computes it when the
        // relative humidity is given.
        FindEnthalpy(e[s.db], e[s.wb], e[s.h], ratio);
        // A wet bulb so far below its dry bulb that the psychrometer equation
        // leaves the air less than no water.
        if (!(ratio >= 0.0f))
            return CalcRefusal::ImpossibleState;
    }
    // Initial minus final, so heat removed is positive: from 80 to 60 °F the difference is +20,
    // from 60 to 80 °F it is -20. The latent load follows the same sign rule with the grains.
    e[kSens] = Single(double(e[kFlow]) * kSensibleFactor * (double(e[kDBin]) - e[kDBout]));
    e[kLat] = Single(double(e[kFlow]) * kLatentFactor * (double(e[kWin]) - e[kWout]));

    // A given wet bulb keeps the metric number SetValues put there; only a computed one is
    // converted back.
    if (RHGiven(inMode)) m[kWBin] = Single(TemperatureToMetric(e[kWBin]));
    if (RHGiven(outMode)) m[kWBout] = Single(TemperatureToMetric(e[kWBout]));
    m[kRHin] = e[kRHin];
    m[kRHout] = e[kRHout];
    m[kWin] = Single(double(e[kWin]) * kProcessGkgPerGrain);
    m[kWout] = Single(double(e[kWout]) * kProcessGkgPerGrain);
    m[kHin] = Single(double(e[kHin]) * kProcessCalcKcalkgPerBtulb);
    m[kHout] = Single(double(e[kHout]) * kProcessCalcKcalkgPerBtulb);
    m[kSens] = Single(double(e[kSens]) / kProcessBtuhPerKcalh);
    m[kLat] = Single(double(e[kLat]) / kProcessBtuhPerKcalh);

    // Finite inputs can still overflow a single, for instance a huge flow multiplied into a load.
    for (int i = kFlow; i <= kLat; ++i)
        if (!std::isfinite(e[i]) || !std::isfinite(m[i]))
            return CalcRefusal::ImpossibleState;
    return CalcRefusal::None;
}

bool PlausibleProcess(const ValueSet& e)
{
    // Room for the wet bulb the search interpolates at saturation and for
    // the rounding of the units: a hundredth of a degree or percent.
    constexpr float kSlack = 0.05f;
    for (int i = kFlow; i <= kLat; ++i)
        if (!std::isfinite(e[i]))
            return false;
    if (!(e[kFlow] > 0.0f))
        return false;
    for (const auto [db, wb, rh] : {std::array{kDBin, kWBin, kRHin}, std::array{kDBout, kWBout, kRHout}}) {
        if (!InTable(e[db]) || !(e[wb] >= kTableFirst - kSlack) || !(e[wb] <= e[db] + kSlack))
            return false;
        // Zero passes here though CheckStates refuses it as an input, as Calculate also accepts
        // air with a humidity ratio of exactly zero.
        if (!(e[rh] >= 0.0f && e[rh] <= 100.0f + kSlack))
            return false;
    }
    return true;
}

Loads LoadsFromKcal(float kcal)
{
    Loads l;
    l.Kcal = kcal;
    l.Watt = Single(double(kcal) / kProcessKcalhPerWatt);
    l.KW = Single(double(kcal) / kProcessKcalhPerKW);
    l.Btu = Single(double(kcal) * kProcessBtuhPerKcalh);
    return l;
}

// The other units are derived through kcal/h, then the given number is put back, so that rounding
// on the way cannot alter it.
Loads LoadsFromBtu(float btu)
{
    Loads l = LoadsFromKcal(Single(double(btu) / kProcessBtuhPerKcalh));
    l.Btu = btu;
    return l;
}

Loads LoadsFromWatt(float watt)
{
    Loads l = LoadsFromKcal(Single(double(watt) * kProcessKcalhPerWatt));
    l.Watt = watt;
    // Taken straight from the watts, replacing the value that came through kcal/h, so the two
    // differ by exactly the factor kWattPerKW before rounding.
    l.KW = Single(double(watt) / kWattPerKW);
    return l;
}

Loads LoadsFromKW(float kw)
{
    Loads l = LoadsFromKcal(Single(double(kw) * kProcessKcalhPerKW));
    l.Watt = Single(double(kw) * kWattPerKW);
    l.KW = kw;
    return l;
}

double FlowToMetric(double cfm) { return cfm * kM3hPerCfm; }
double FlowToEnglish(double m3h) { return m3h / kM3hPerCfm; }
double TemperatureToMetric(double f) { return CelsiusFromFahrenheit(f); }
double TemperatureToEnglish(double c) { return FahrenheitFromCelsius(c); }
double HumidityToMetric(double grains) { return grains * kProcessGkgPerGrain; }
double HumidityToEnglish(double gkg) { return gkg / kProcessGkgPerGrain; }
double EnthalpyToMetric(double btu) { return btu * kKcalkgPerBtulb; }
double EnthalpyKcalToEnglish(double kcal) { return kcal / kKcalkgPerBtulb; }
// Goes through kcal with its own factor, separate from the one EnthalpyKJToKcal uses; changing one
// leaves the other as it is.
double EnthalpyKJToEnglish(double kj) { return kj * kProcessKcalPerKjToEnglish / kKcalkgPerBtulb; }
double EnthalpyKcalToKJ(double kcal) { return kcal * kProcessKjPerKcal; }
double EnthalpyKJToKcal(double kj) { return kj * kProcessKcalPerKj; }

} // namespace process
