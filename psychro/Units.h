// Every unit factor of the program, each defined once. The values are those
// the calculations and conversions are written with; where a factor is used
// both as a single and as a double, the single is made from the one value
// here so that the two can never drift apart.
//
// Calculation units: °F, CFM, Btu/h, Btu/lb, lb/lb and grains/lb, inHg.
// Display units: °C, m³/h, kcal/h, W, kW, refrigeration tons, kcal/kg, kJ/kg.
#pragma once

namespace psychro {

// ---------------------------------------------------------------- power
// kcal/h -> Btu/h, as the conversions of the results and the study state use it.
inline constexpr double kBtuhPerKcalh = 3.970923;
// The same factor held as a single (3.9709229469299316 as a double): the
// input conversion of the calculation and the load boxes use this value.
inline constexpr float kBtuhPerKcalhSingle = static_cast<float>(kBtuhPerKcalh);
inline constexpr double kBtuhPerKcalhExact = kBtuhPerKcalhSingle;
// W -> kcal/h and kW -> kcal/h, the single-precision values of the load boxes.
inline constexpr double kKcalhPerWatt = 0.8598554730415344;
inline constexpr double kKcalhPerKW = 859.85546875;
inline constexpr double kWattPerKW = 1000.0;
// One refrigeration ton in Btu/h.
inline constexpr double kBtuhPerTon = 12000.0;

// ---------------------------------------------------------------- air flow
// m³/h per CFM.
inline constexpr double kM3hPerCfm = 1.7;

// ---------------------------------------------------------------- enthalpy
// Btu/lb -> kcal/kg.
inline constexpr double kKcalkgPerBtulb = 0.2518301785 / 0.45359;
// kcal -> kJ (kJ/kg for display).
inline constexpr double kKjPerKcal = 4.18675;

// ---------------------------------------------------------------- mass
inline constexpr double kLbPerKg = 2.2046;          // kg/h -> lb/h
inline constexpr double kKgPerLb = 0.453592;        // lb -> kg (humidifier water)
inline constexpr float kGrainsPerPound = 7000.0f;   // grains of water per lb
inline constexpr double kGramsPerKg = 1000.0;       // g/kg <-> kg/kg (and gr/lb <-> g/kg with 7000)

// ---------------------------------------------------------------- air at the standard atmosphere
inline constexpr float kAtmosphere = 29.921f;       // inHg
// Btu/h carried by 1 CFM of standard air per °F (sensible), per grain/lb
// (latent) and per Btu/lb (total, through the mass flow).
inline constexpr double kSensibleFactor = 1.08;
inline constexpr double kLatentFactor = 0.68;
inline constexpr double kMassFlowFactor = 4.45;

// ---------------------------------------------------------------- temperature
// °C -> °F and °F -> °C, in double precision, unrounded.
constexpr double FahrenheitFromCelsius(double c) { return c * 9.0 / 5.0 + 32.0; }
constexpr double CelsiusFromFahrenheit(double f) { return (f - 32.0) * 5.0 / 9.0; }

static_assert(kBtuhPerKcalhExact == 3.9709229469299316);

} // namespace psychro
