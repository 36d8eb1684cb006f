// The calculation of one elementary process of moist air between an initial
// and a final state at one air flow: the missing humidity, the absolute
// humidity and the enthalpy of both states, and the sensible and latent load
// of the change. Plain code without widgets: the process window reads its
// boxes into a value set, calls these functions and shows the results.
//
// The work is done in English units (CFM, °F, %, grains per pound, Btu/lb,
// Btu/h); the metric set (m³/h, °C, %, g/kg, kcal/kg, kcal/h) is made from it
// with the window's own factors (psychro/Units.h). Every value is stored as a
// single; the arithmetic between two stored values runs in double precision.
#pragma once

#include <array>
#include <cstdint>

namespace process {

// The 13 values of a process, numbered from 1 as the window numbers them
// (element 0 is unused).
enum Element : int {
    kFlow = 1,
    kDBin, kWBin, kRHin, kWin, kHin,
    kDBout, kWBout, kRHout, kWout, kHout,
    kSens, kLat,
};
using ValueSet = std::array<float, 14>;

// Which humidity of a state is given: the relative humidity (the wet bulb is
// computed), the wet bulb (the relative humidity is computed; also before any
// choice), or both as read from a process file (treated like a given relative
// humidity).
inline constexpr int16_t kRHGiven = -1;
inline constexpr int16_t kWBGiven = 0;
inline constexpr int16_t kReadFromFile = -1000;

inline bool RHGiven(int16_t mode) { return mode == kRHGiven || mode == kReadFromFile; }

// --- Psychrometric routines of the process (English units)

// Wet bulb (°F) and humidity ratio (grains per pound) of air of dry bulb t
// (°F) and relative humidity rh (%). The search for the wet bulb starts at
// 30 °F in a cooling process, otherwise at 7 °F (at -10 °F below a dry bulb of
// 10 °F). The wet bulb is never above the dry bulb. False when the wet bulb
// lies below the saturation table.
bool FindWB_AH(float t, float rh, bool cooling, float& wetBulb, float& grains);

// Relative humidity (a fraction) and humidity ratio (grains per pound) of air
// of dry bulb t and wet bulb w (°F).
void FindRH_AH(float t, float w, float& rhFraction, float& grains);

// Enthalpy (Btu/lb) and humidity ratio (lb/lb) of air of dry bulb t and wet
// bulb w (°F).
void FindEnthalpy(float t, float w, float& enthalpy, float& ratio);

// --- The calculation

// Fills the set of the other unit system from `shown` (the set read from the
// boxes of the system on show). Returns both sets, metric first.
void SetValues(const ValueSet& shown, bool metricShown, ValueSet& metric, ValueSet& english);

// Why a process cannot be calculated.
enum class CalcRefusal {
    None,
    OutsideTable,    // a temperature outside -10..130 °F (or a wet bulb found below it)
    ImpossibleState, // a flow that is not positive, a relative humidity above 100 %,
                     // a wet bulb above its dry bulb, a wet bulb so low that
                     // the air would hold less than no water, or a result
                     // that is not finite
};

// Checks the given values of `english` before a calculation: the flow, both
// dry bulbs, and the given humidity of each state.
CalcRefusal CheckStates(const ValueSet& english, int16_t inMode, int16_t outMode);

// Computes the missing humidity, the absolute humidity and the enthalpy of
// both states and the two loads on `english`, and converts them into
// `metric`. The given values must have passed CheckStates. A result that no
// air can have refuses the process; the sets are then left as computed so
// far and must not be shown.
CalcRefusal Calculate(ValueSet& english, ValueSet& metric, int16_t inMode, int16_t outMode);

// Whether a whole process (read from a file, in English units) is one some
// air can go through: a positive flow, temperatures in the table, relative
// humidities up to 100 % and wet bulbs not above their dry bulbs (both up to
// the rounding of the search and of the file).
bool PlausibleProcess(const ValueSet& english);

// The loads of a process in every unit the window shows.
struct Loads {
    float Kcal = 0, Watt = 0, KW = 0, Btu = 0;
};
// From a load in kcal/h (metric window) or in Btu/h (English window).
Loads LoadsFromKcal(float kcal);
Loads LoadsFromBtu(float btu);
Loads LoadsFromWatt(float watt);
Loads LoadsFromKW(float kw);

// --- Unit switch of the shown boxes (numbers as read from the boxes)

double FlowToMetric(double cfm);
double FlowToEnglish(double m3h);
double TemperatureToMetric(double f);
double TemperatureToEnglish(double c);
double HumidityToMetric(double grains);
double HumidityToEnglish(double gkg);
double EnthalpyToMetric(double btu);             // to kcal/kg
double EnthalpyKcalToEnglish(double kcal);
double EnthalpyKJToEnglish(double kj);
double EnthalpyKcalToKJ(double kcal);             // the enthalpy-unit buttons
double EnthalpyKJToKcal(double kj);

} // namespace process
