// Psychrometric property routines of the summer study: the saturation table
// of water vapour, humidity ratio, enthalpy, the two psychrometer equations,
// the wet-bulb search, the unit conversions between the metric display units
// and the English calculation units, and the resets of the study values.
//
// All psychrometric computation is in English units (°F, inHg, lb/lb, gr/lb,
// Btu/lb) at the standard atmosphere. Every working value is a single; each
// formula is evaluated in double precision and stored as a single before the
// next step uses it.
#pragma once

#include <QString>
#include <cstdint>

namespace psychro {

inline constexpr float kAtmosphere = 29.921f;       // inHg
inline constexpr float kRatioNumerator = 53.276f;   // humidity-ratio factors
inline constexpr float kRatioDenominator = 85.6f;
inline constexpr float kGrainsPerPound = 7000.0f;
inline constexpr float kWetBulbTolerance = 0.005f;  // inHg
inline constexpr float kBtuhPerKcalh = 3.970923f;   // loads
inline constexpr double kM3hPerCfm = 1.7;           // air flow
inline constexpr float kTableFirst = -10.0f;        // first whole °F of the table
inline constexpr float kTableLast = 130.0f;         // last whole °F of the table

// Rounding half up: Int(10 x + 0.5) / 10, Int(100 x + 0.5) / 100, Int(x + 0.5),
// with Int the next whole number at or below. Results are stored as singles.
float Round1(double x);
float Round2(double x);
float RoundWhole(double x);

// Saturation pressure look-ups. A look-up finds only the whole temperatures
// -10..130 °F; outside that range it gives the value of the previous look-up
// made through the same object (0 when there was none). One object lives for
// one call of the procedure that uses it.
class SaturationLookup {
public:
    // Table value at a whole temperature (never reads outside the table).
    float atWhole(double wholeF);
    // `FindSatPressure`: interpolated between the whole degrees around t.
    float pressure(double tF);

private:
    float last_ = 0.0f;
};

// `FindSatPressure` with a look-up of its own.
float FindSatPressure(float tF);

// `FindSatTemperature`: the whole temperature 7..95 °F of a vapour pressure.
// False (and `tF` unchanged) when p is at or above the 96 °F table value.
bool FindSatTemperature(float p, float& tF);

// Humidity ratio (lb/lb) of moist air at vapour pressure p (inHg).
float HumidityRatio(float p);
// Vapour pressure (inHg) of moist air of humidity ratio w (lb/lb).
float VapourPressure(float w);
// Enthalpy (Btu/lb) of moist air at dry bulb t (°F) and humidity ratio w.
float Enthalpy(float tF, float w);
// Carrier's and Ferrel's psychrometer equations: vapour pressure of air of dry
// bulb t and wet bulb w, given ps = the saturation pressure at w.
float Carrier(float tF, float wF, float psW);
float Ferrel(float tF, float wF, float psW);

// The wet-bulb search: trials by whole degrees from `startF`, saturation
// pressures at the whole trial temperatures, stop within 0.005 inHg or
// interpolate between the last two trials. With `ferrelBelow63` Ferrel's
// equation is used for dry bulbs below 63 °F (the air-state boxes), else
// Carrier's at every dry bulb (the coil calculation). When the first trial is
// already past the air's vapour pressure, the search steps down by whole
// degrees to the bottom of the table instead and interpolates there. The
// number of trials is bounded; a search that cannot finish returns its last
// trial.
float WetBulbSearch(SaturationLookup& lookup, float tF, float pw, float startF,
                    bool ferrelBelow63);

// °C -> °F and °F -> °C, each rounded to one decimal.
float CelsiusToFahrenheit1(float tC);
float FahrenheitToCelsius1(float tF);

} // namespace psychro

// `FindWB_AH`: wet bulb and humidity ratio (gr/lb) of the outdoor ("n") or room
// ("x") air from its dry bulb and relative humidity (%). `metric` is true when
// the units list shows a °C entry (index 0 to 4): the dry bulbs (arguments 2
// and 6, working copies) are converted in place to °F, and so is the study's
// wet bulb of the other air state. The wet bulb found (°F) goes to argument 3
// or 7 and to `Study.OutWB` or `Study.RoomWB`; 7000 W goes to argument 5 or 9.
// The start of the search depends on `Study.IsSummer`.
void FindWB_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, bool metric);

// `FindRH_AH`: relative humidity and humidity ratio (gr/lb) from dry bulb and
// wet bulb. Copies arguments 3 and 7 into `Study.OutWB` and `Study.RoomWB`
// (then converted to °F on a metric study, with the dry-bulb copies). The
// outdoor call ("n") returns the relative humidity as a fraction in argument
// 4, the room call ("x") in percent in argument 8.
void FindRH_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, bool metric);

// `Convert_British`: the study inputs in `Study` from metric to English units.
void Convert_British();
// `Convert_Metric`: inputs and results in `Study` back to the metric display
// units (loads stay in Btu/h when `MetricUnits` is 32).
void Convert_Metric();
// `PSInitialize`: clears the study values when the summer window loads.
void PSInitialize();
// `ZeroVariables`: marks the results as not computed before a calculation.
void ZeroVariables();
