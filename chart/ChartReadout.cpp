#include "ChartReadout.h"

#include "psychro/Psychro.h"
#include "psychro/Units.h"
#include "shell/Numbers.h"
#include "shell/ValueFormats.h"

#include <algorithm>
#include <cmath>

using namespace psychro;

namespace {

bool InchPound(const PsyDrawModule& m) { return m.ChartUnits != 0; }

SaturationTable TableOf(const PsyDrawModule& m)
{
    return m.WinterStudy ? SaturationTable::To150 : SaturationTable::To130;
}

// A temperature of the chart in °F, and back.
float ToF(const PsyDrawModule& m, double t) { return InchPound(m) ? Single(t) : Single(FahrenheitFromCelsius(t)); }
double FromF(const PsyDrawModule& m, float tF) { return InchPound(m) ? tF : CelsiusFromFahrenheit(tF); }

// Humidity units of the chart per lb/lb.
double HumidityPerRatio(const PsyDrawModule& m) { return InchPound(m) ? kGrainsPerPound : kGramsPerKg; }

// Enthalpy units of the chart per Btu/lb.
double EnthalpyPerBtulb(const PsyDrawModule& m) { return InchPound(m) ? 1.0 : kKcalkgPerBtulb * kKjPerKcal; }

} // namespace

ChartReadoutValues ReadOutValues(const PsyDrawModule& m, float x, float y)
{
    ChartReadoutValues v;
    v.DryBulb = x;
    v.AbsHum = y;
    const float tF = ToF(m, x);
    const float w = Single(y / HumidityPerRatio(m));
    v.Enthalpy = Enthalpy(tF, w) * EnthalpyPerBtulb(m);

    const SaturationTable table = TableOf(m);
    if (y < 0 || !(tF >= kTableFirst && tF <= TableLast(table)))
        return v;
    SaturationLookup lookup(table);
    const float ps = lookup.pressure(tF);
    // Above the saturation curve (as the chart draws it, in single
    // precision) the air holds no state.
    const auto saturated = static_cast<float>(HumidityRatio(ps) * HumidityPerRatio(m));
    if (saturated < y)
        return v;
    const float pv = VapourPressure(w);
    if (y > 0 && ps > 0)
        v.RelHum = std::min(100.0, 100.0 * Single(static_cast<double>(pv) / ps));
    const float start = m.WinterStudy ? kWinterFirstTrial : kSummerFirstTrial;
    const float wb = WetBulbSearch(lookup, tF, pv, start, false);
    // A search that ends on the table's first degree found no wet bulb in it.
    if (std::isfinite(wb) && wb > kTableFirst)
        v.WetBulb = FromF(m, std::min(wb, tF));
    return v;
}

ChartReadoutValues ReadOutValues(const PsyDrawModule& m, const ChartPoint& state)
{
    ChartReadoutValues v =
        ReadOutValues(m, static_cast<float>(state.DryBulb), static_cast<float>(state.AbsHum));
    // The dry and wet bulb as the results window shows them, which the
    // read-out then rounds to its own decimals (so 79.96 shown "80.0" reads
    // 80, never 79).
    v.DryBulb = ShownNumber(Shown::Temperature, state.DryBulb);
    v.WetBulb = ShownNumber(Shown::Temperature, state.WetBulb);
    if (state.Enthalpy)
        v.Enthalpy = *state.Enthalpy;
    if (state.RelHum)
        v.RelHum = *state.RelHum;
    // A state the calculation found saturated, which its rounding leaves a
    // hair above the curve.
    else if (!v.RelHum && state.AbsHum > 0)
        v.RelHum = 100.0;
    return v;
}

double StateHumidity(const PsyDrawModule& m, const ChartPoint& state)
{
    double grains;
    if (state.Grains) {
        grains = *state.Grains;
    } else {
        const float tF = ToF(m, state.DryBulb);
        grains = RelativeHumidityFromWetBulb(tF, ToF(m, state.WetBulb), TableOf(m)).grains;
    }
    return Single(grains / kGrainsPerPound) * HumidityPerRatio(m);
}

ChartReadoutTexts ReadOutTexts(const ChartReadoutValues& v)
{
    static const QString dashes = QStringLiteral("---");
    const QString one = QStringLiteral("0.0");
    ChartReadoutTexts t;
    t.TempD = FormatNumber(v.DryBulb, one);
    t.TempW = v.WetBulb ? FormatNumber(*v.WetBulb, one) : dashes;
    t.AbsHum = FormatNumber(v.AbsHum, one);
    t.Enth = FormatNumber(v.Enthalpy, one);
    t.RelHum = v.RelHum ? FormatNumber(*v.RelHum, QStringLiteral("0")) + QLatin1Char('%') : dashes;
    return t;
}
