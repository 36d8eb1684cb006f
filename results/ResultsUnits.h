// Units of the results window: the switch of the held study values between
// metric and English units, and the values as the window shows them.
//
// While the window holds metric values, temperatures are in degrees C,
// enthalpies in kcal/kg, flows in m3/h and powers in kcal/h (Btu/h for a
// study with unit code 32); while it holds English values, degrees F, Btu/lb,
// CFM and Btu/h. The "not computed" markers are never converted.
#pragma once

#include "results/ResultsState.h"
#include "shell/LoadUnits.h"
#include "shell/StudyState.h"
#include "shell/ValueFormats.h"
#include "psychro/Units.h"

// Conversion constants shared by the window and the recalculation.
using psychro::kBtuhPerKcalh;
using psychro::kKcalkgPerBtulb;
using psychro::kKjPerKcal;
using psychro::kLbPerKg;
using psychro::kM3hPerCfm;

// In-place conversions of one held value, evaluated in double precision and
// stored as a single; a "not computed" marker is left as it is.
void ToFahrenheit(float& t);
void ToCelsius(float& t);
void ToBtulb(float& h);     // kcal/kg -> Btu/lb
void ToKcalkg(float& h);    // Btu/lb -> kcal/kg
void Scale(float& v, double factor);
void Divide(float& v, double divisor);

// The loads as typed in the study window, in the study's load unit.
struct TypedLoads {
    double Sens = 0;
    double Lat = 0;
};

// True when a computed supply point is held (SupplyDB neither 0 nor a marker).
bool HasSupplyPoint(const StudyState& s);
// True when a new supply temperature is held (NewSupplyDB neither 0 nor a marker).
bool HasNewSupply(const StudyState& s);
// True when a summer study holds a new supply temperature: the results window,
// the chart, the diagram and the printout then all show the unit at it (its
// mixing point, the new coil leaving point, the new supply state and flow).
bool NewSupplyHeld(const StudyState& s);

// The fresh air as the results show it: an amount as the user typed it (the
// calculation carries it through a round trip of units, 1,000 m³/h coming
// back as 999.9), else the value held: a percentage as entered, or the flow
// the calculation found.
float ShownFreshAirGiven(const StudyState& s);
float ShownFreshAirFlow(const StudyState& s);

// Converts the held values in place to metric (from English) or to English
// (from metric) and sets the window's unit code, UnitsShown and MetricUnits
// to match. `typed` are the loads as typed in the study window; the window's
// typed loads become them (metric) or them in Btu/h (English).
void ConvertResultsToMetric(StudyState& s, ResultsWindowState& w, TypedLoads typed);
void ConvertResultsToEnglish(StudyState& s, ResultsWindowState& w, TypedLoads typed);

// The values of a study file (StudyFileValues) as the study is typed in the
// other unit system, in place: the temperatures typed (and a winter coil
// leaving temperature) in °F or °C, a fresh-air amount and a winter summer
// flow in CFM or m³/h, and the loads in the load unit of the other system:
// Btu/h with °F in English, `metricWord` in metric (a winter file's load, held
// as calculated, in Btu/h or kcal/h). Relative humidities and a fresh-air
// percentage stay; LoadUnitName, MetricUnits and EnglishUnits follow. The
// study window shows and calculates these to its display rounding.
void StudyFileToOtherUnits(StudyState& file, bool toEnglish, const QString& metricWord);

// The window unit code (0 metric, 1 English, 32 Btu/h with °C) of the values
// the study state holds, from its MetricUnits.
int16_t ShownUnitCode(const StudyState& s);

// Factor from the study's load unit to Btu/h (1 for a study entered in Btu/h).
double LoadUnitToBtuh(const StudyState& s);

// A "not computed" marker is returned as it is by both.
// An enthalpy held in the window's units as the window shows it: Btu/lb in
// English, kcal/kg for a kcal/h study or a unit-code-32 study, else kJ/kg.
double ShownEnthalpy(const StudyState& s, int16_t unitCode, float h);
// A power held in the window's units as the window shows it: Btu/h in English
// and for unit code 32; in metric, kcal/h converted to the study's load unit.
double ShownPower(const StudyState& s, int16_t unitCode, float p);
// True when powers are shown in kW or refrigeration tons (three decimals).
bool PowersNeedThreeDecimals(const StudyState& s);
// How a power held in the window's units reads (kW and tons with three
// decimals, every other unit with two).
Shown PowerReading(const StudyState& s, int16_t unitCode);

// The enthalpy caption for the window's unit code.
QString EnthalpyCaption(const StudyState& s, int16_t unitCode);
// The unit captions of the results window for its own unit code:
// temperatures, loads, capacity, reheat or humidifier, enthalpies and flows;
// the fresh air as entered (a percentage stays one, a study without fresh
// air shows none).
UnitCaptions ResultsWindowUnitCaptions(const StudyState& s, int16_t unitCode);
