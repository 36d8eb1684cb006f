// The psychrometric kernel: the saturation table of water vapour and its
// look-ups, humidity ratio, vapour pressure, enthalpy, the two psychrometer
// equations, the wet-bulb search and the rounding helpers. Plain C++: no Qt,
// no global state; every season and window calls these.
//
// All psychrometric computation is in English units (°F, inHg, lb/lb, gr/lb,
// Btu/lb) at the standard atmosphere. Every working value is a single; each
// formula is evaluated in double precision and stored as a single before the
// next step uses it.
//
// Where the windows differ, the difference is a parameter:
//   - the table span: SaturationTable::To130 (-10..130 °F, the study states,
//     the air-state boxes and the process window) or SaturationTable::To150
//     (-10..150 °F, the winter calculation's supply and mixing points);
//   - the first trial of a wet-bulb search (kSummerFirstTrial and the others
//     below, or FirstWetBulbTrial);
//   - the equation of a wet-bulb search: Carrier's at every dry bulb, or
//     Ferrel's below kFerrelBelowF (the searches from a relative humidity).
#pragma once

#include "psychro/Units.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace psychro {

inline constexpr float kRatioNumerator = 53.276f;   // humidity-ratio factors
inline constexpr float kRatioDenominator = 85.6f;
inline constexpr float kWetBulbTolerance = 0.005f;  // inHg
// The results' recalculation finds the vapour pressure from grains with this
// factor (0.622 x 7000): p = P gr / (gr + 4354).
inline constexpr double kGrainsVapourFactor = 4354.0;

// Table spans: the whole °F of the first and last entry.
inline constexpr float kTableFirst = -10.0f;
inline constexpr float kTableLast = 130.0f;
inline constexpr float kExtendedTableLast = 150.0f;
enum class SaturationTable { To130, To150 };
constexpr float TableLast(SaturationTable table)
{
    return table == SaturationTable::To150 ? kExtendedTableLast : kTableLast;
}
// Whether tF (°F) lies within the span of `table`, where a look-up gives the
// table's own saturation pressure; beyond it the look-ups give the pressure of
// no real air (the value of an earlier look-up, or 0). NaN lies in no span.
constexpr bool InTable(float tF, SaturationTable table = SaturationTable::To130)
{
    return tF >= kTableFirst && tF <= TableLast(table);
}

// First trials of the wet-bulb searches (°F).
inline constexpr float kSummerFirstTrial = 30.0f;   // summer, a cooling process
inline constexpr float kWinterFirstTrial = 7.0f;    // winter at and above kColdDryBulb
inline constexpr float kColdFirstTrial = -10.0f;    // winter below kColdDryBulb
inline constexpr float kColdDryBulb = 10.0f;
// Dry bulb (°F) from which the searches from a relative humidity use
// Carrier's equation; below it, Ferrel's.
inline constexpr float kFerrelBelowF = 63.0f;

// The first trial of a search from a relative humidity: 30 °F for a cooling
// (summer) state, else 7 °F at a dry bulb of 10 °F or more and -10 °F below.
float FirstWetBulbTrial(bool cooling, float tF);

// Rounding half up: Int(10 x + 0.5) / 10, Int(100 x + 0.5) / 100, Int(x + 0.5),
// with Int the next whole number at or below. Results are stored as singles.
inline float Round1(double x);
inline float Round2(double x);
inline float RoundWhole(double x);

// A double result stored as a single: beyond the single range it becomes
// infinite, NaN stays NaN.
inline float Single(double x)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (x > kMax)
        return std::numeric_limits<float>::infinity();
    if (x < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

// Limits of a result that an air-handling unit can have.
//
// Air above saturation is judged by its humidity ratio against that of
// saturated air at its dry bulb. The only allowance is what the saturation
// table's own rounding needs: its coarsest entries (0.1027 .. 0.1571 inHg,
// 20 to 29 °F) are written to four significant figures, so an entry may stand
// up to half a unit of its last digit, 0.00005 / 0.1027 = 4.9e-4 of its value,
// from the pressure it stands for; the humidity ratio, p / (P - p), moves by
// that fraction (times 1 + p / (P - p), at most 1.003 where the entries are that
// coarse). Every other entry is finer. A state that the table puts exactly at
// saturation (air at 100 %, a wet bulb equal to its dry bulb) passes with
// nothing to spare; mixing two such states fogs by far more than this.
inline constexpr double kSaturationAllowance = 5.0e-4;
// A wet bulb found from a vapour pressure may stop on the whole degree above
// its dry bulb, within the search's tolerance, for air that is not saturated:
// less than this (°F). Beyond it the state itself is wrong.
inline constexpr float kWetBulbSearchStepF = 1.0f;
// Supply air may miss the sensible load it carries by this fraction, beyond
// what the rounding of the shown values can change.
inline constexpr double kSensibleBalanceAllowed = 0.05;

// Whether air of dry bulb tF (°F), wet bulb wbF and humidity `grains` (gr/lb)
// is beyond saturation: it holds more water than saturated air at its dry bulb
// (with kSaturationAllowance, and what rounding the shown dry bulb by up to
// `tRoundingF` and the humidity by up to `grainsRounding` can change), or its
// wet bulb lies more than kWetBulbSearchStepF above its dry bulb. Saturation is
// taken from the table -10..150 °F, at its end values outside it. Values that
// are not finite are beyond saturation.
bool BeyondSaturation(float tF, float wbF, float grains, double tRoundingF = 0.0,
                      double grainsRounding = 0.0);

// Whether supply air of `flowCfm`, supplied `dtF` °F away from the room dry
// bulb (cooler in summer, warmer in winter), carries `loadBtuh` within
// kSensibleBalanceAllowed of it, beyond what rounding the shown temperatures
// to `temperatureStepF` and the flow to `flowStepCfm` can change.
bool CarriesSensibleLoad(double flowCfm, double dtF, double loadBtuh, double temperatureStepF,
                         double flowStepCfm);

// A value that is not finite as 0, for the boxes that show a result.
inline float FiniteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

// The saturation pressure (inHg) of water vapour at every whole °F from -10
// to 150 (over ice below 32 °F), in table order; and HumidityRatio of each.
extern const std::array<float, 161> kSaturation;
extern const std::array<float, 161> kSaturationRatios;

// Saturation pressure look-ups. A look-up finds only the whole temperatures
// of its table span; outside it gives the value of the previous look-up made
// through the same object (0 when there was none). One object lives for one
// call of the procedure that uses it.
class SaturationLookup {
public:
    explicit SaturationLookup(SaturationTable table = SaturationTable::To130)
        : last_(TableLast(table)) {}

    // Table value at a whole temperature (never reads outside the span).
    float atWhole(double wholeF)
    {
        if (covers(wholeF))
            value_ = kSaturation[Entry(wholeF)];
        return value_;
    }
    // Whether wholeF is a whole temperature of the span.
    bool covers(double wholeF) const
    {
        return wholeF >= kTableFirst && wholeF <= last_ && wholeF == static_cast<double>(static_cast<long>(wholeF));
    }
    // The table entry of a whole temperature the span covers.
    static std::size_t Entry(double wholeF)
    {
        return static_cast<std::size_t>(static_cast<long>(wholeF) - static_cast<long>(kTableFirst));
    }
    // `FindSatPressure`: interpolated between the whole degrees around t.
    float pressure(double tF)
    {
        if (!std::isfinite(tF))
            return value_;
        const double i = std::floor(tF);
        const double p1 = atWhole(i);
        const double p2 = atWhole(i + 1.0);
        return Single((tF - i) * (p2 - p1) + p1);
    }
    // Last whole °F of the span.
    float tableLast() const { return last_; }

private:
    float last_;
    float value_ = 0.0f;
};

// `FindSatPressure` with a look-up of its own.
float FindSatPressure(float tF, SaturationTable table = SaturationTable::To130);

// `FindSatTemperature`: the whole temperature 7..95 °F of a vapour pressure.
// False (and `tF` unchanged) when p is at or above the 96 °F table value.
bool FindSatTemperature(float p, float& tF);

// Humidity ratio (lb/lb) of moist air at vapour pressure p (inHg).
inline float HumidityRatio(float p);
// Humidity ratio (lb/lb) of saturated air at a whole temperature: the same as
// HumidityRatio(lookup.atWhole(wholeF)), worked out once for the table.
inline float SaturationHumidityRatio(SaturationLookup& lookup, double wholeF);
// The same for a whole temperature of the table (-10..150 °F), without a look-up.
inline float SaturationHumidityRatio(int wholeF)
{
    return kSaturationRatios[static_cast<std::size_t>(wholeF - static_cast<int>(kTableFirst))];
}
// Vapour pressure (inHg) of moist air of humidity ratio w (lb/lb).
inline float VapourPressure(float w);
// Vapour pressure (inHg) of moist air of humidity ratio `grains` (gr/lb), by
// the results' recalculation: P gr / (gr + 4354).
float VapourPressureOfGrains(float grains);
// Enthalpy (Btu/lb) of moist air at dry bulb t (°F) and humidity ratio w.
inline float Enthalpy(float tF, float w);
// Dry bulb (°F) of moist air of enthalpy h (Btu/lb) and humidity ratio w.
float DryBulbFromEnthalpy(float h, float w);
// Humidity ratio (lb/lb) of moist air of enthalpy h (Btu/lb) at dry bulb t (°F).
float HumidityRatioFromEnthalpy(float h, float tF);
// Carrier's and Ferrel's psychrometer equations: vapour pressure of air of dry
// bulb t and wet bulb w, given ps = the saturation pressure at w.
inline float Carrier(float tF, float wF, float psW);
inline float Ferrel(float tF, float wF, float psW);
// Carrier's equation solved for the dry bulb: the dry bulb (°F) of air of wet
// bulb w and vapour pressure pv, given ps = the saturation pressure at w.
float DryBulbFromCarrier(float wF, float psW, float pv);
// Sensible heat factor of the line from a room state to a second state dt °F
// cooler and dGrains gr/lb drier (double; the caller stores it).
inline double LineSensibleHeatFactor(double dt, double dGrains);

// The wet-bulb search: trials by whole degrees from `startF`, saturation
// pressures at the whole trial temperatures, stop within 0.005 inHg or
// interpolate between the last two trials. With `ferrelBelow63` Ferrel's
// equation is used for dry bulbs below 63 °F (the searches from a relative
// humidity), else Carrier's at every dry bulb (the calculations). The trials
// run up to the end of the look-up's table span. When the first trial is
// already past the air's vapour pressure, the search steps down by whole
// degrees to the bottom of the table instead and interpolates there. The
// number of trials is bounded; a search that cannot finish returns its last
// trial. The look-up is left as the trials leave it.
float WetBulbSearch(SaturationLookup& lookup, float tF, float pw, float startF,
                    bool ferrelBelow63);

// Wet bulb (°F) and humidity (gr/lb) of air of dry bulb tF (°F) and relative
// humidity rhPercent, as the air-state boxes find them: Ferrel's equation
// below 63 °F, the first trial of the season, the table span given. The wet
// bulb is never above the dry bulb (the search may stop on the whole degree
// above it near saturation). A value that is not finite comes back as 0.
struct WetBulbAndGrains {
    float wetBulbF = 0;
    float grains = 0;
};
WetBulbAndGrains AirFromRelativeHumidity(float tF, float rhPercent, bool cooling,
                                         SaturationTable table = SaturationTable::To130);

// Relative humidity (a ratio, 1 when saturated) and humidity (gr/lb) of air of
// dry bulb tF and wet bulb wbF (°F): its vapour pressure by Carrier's equation
// with the saturation pressure of `table` at the wet bulb. Both are finite; the
// ratio is 0 where the saturation pressure at the dry bulb is 0.
struct RatioAndGrains {
    float ratio = 0;
    float grains = 0;
};
RatioAndGrains RelativeHumidityFromWetBulb(float tF, float wbF, SaturationTable table = SaturationTable::To130);

// Whether the table describes the air that the two functions above are given,
// so that what they give back belongs to real air. From a relative humidity:
// the dry bulb lies within the table span, the relative humidity within 0 to
// 100 %, and the wet bulb not below the table (air so dry that even the
// table's first degree gives more vapour than it holds). From a wet bulb: both
// temperatures lie within the span and the wet bulb is not above the dry bulb.
bool IsAirOfRelativeHumidity(float tF, float rhPercent, SaturationTable table = SaturationTable::To130);
bool IsAirOfWetBulb(float tF, float wbF, SaturationTable table = SaturationTable::To130);
// Whether air of dry bulb tF (°F) and vapour pressure pw (inHg) has its wet
// bulb below the table: the search from a relative humidity, at the table's
// first degree, already finds more vapour than the air holds, beyond its
// tolerance.
bool WetBulbBelowTable(SaturationLookup& lookup, float tF, float pw);

// °C -> °F and °F -> °C, each rounded to one decimal.
float CelsiusToFahrenheit1(float tC);
float FahrenheitToCelsius1(float tF);
// A humidity ratio in grains per pound as the metric windows show it: grams
// per kilogram, rounded half up to two decimals.
float GramsPerKgFromGrains(float grains);

// ---------------------------------------------------------------- the formulas
// Inline, as the searches call them in their loops.

inline float Round1(double x) { return Single(std::floor(10.0 * x + 0.5) / 10.0); }
inline float Round2(double x) { return Single(std::floor(100.0 * x + 0.5) / 100.0); }
inline float RoundWhole(double x) { return Single(std::floor(x + 0.5)); }

namespace detail {
inline double P() { return static_cast<double>(kAtmosphere); }
inline double Ratio() { return static_cast<double>(kRatioNumerator) / static_cast<double>(kRatioDenominator); }
} // namespace detail

inline float HumidityRatio(float p) { return Single(detail::Ratio() * p / (detail::P() - p)); }

inline float VapourPressure(float w)
{
    const double n = kRatioNumerator, d = kRatioDenominator;
    return Single((d / n) * detail::P() * w / (d * w / n + 1.0));
}

inline float Enthalpy(float tF, float w)
{
    const double t = tF;
    return Single(0.24 * t + w * (1060.5 + 0.45 * t));
}

inline float Carrier(float tF, float wF, float psW)
{
    const double ps = psW, w = wF;
    return Single(ps - (detail::P() - ps) * (tF - w) / (2800.0 - 1.3 * w));
}

inline float Ferrel(float tF, float wF, float psW)
{
    const double w = wF;
    return Single(psW - 0.000367 * detail::P() * (tF - w) * (1.0 + (w - 32.0f) / 1571.0f));
}

inline float SaturationHumidityRatio(SaturationLookup& lookup, double wholeF)
{
    if (!lookup.covers(wholeF))
        return HumidityRatio(lookup.atWhole(wholeF));
    lookup.atWhole(wholeF);
    return kSaturationRatios[SaturationLookup::Entry(wholeF)];
}

inline double LineSensibleHeatFactor(double dt, double dGrains)
{
    return 0.244 * dt / (0.244 * dt + (1076.0 / static_cast<double>(kGrainsPerPound)) * dGrains);
}

} // namespace psychro
