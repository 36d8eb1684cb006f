// The state of the moist air at a point of the chart: the read-out under the
// mouse, and the humidity at which the chart places a state of the process.
// Both are worked out with the psychrometric kernel exactly as the study's
// calculation works out the states the results window shows, so that the
// chart and the results window agree to their display rounding.
#pragma once

#include "chart/PsyDraw.h"

#include <QString>
#include <optional>

struct ChartReadoutValues {
    double DryBulb = 0;
    std::optional<double> WetBulb;   // none below zero humidity, above saturation or off the kernel's table
    double AbsHum = 0;
    double Enthalpy = 0;
    std::optional<double> RelHum;    // percent; none at or below zero humidity, above saturation or off the table
};

// The read-out at chart coordinates (x, y) (single precision, as the mouse
// gives them) on the chart drawn last (its unit set and the study's season):
// the humidity ratio of y at the dry bulb x, then the wet bulb by the
// wet-bulb search of the study's calculation (summer: first trial 30 °F,
// table to 130 °F; winter: 7 °F, table to 150 °F), the relative humidity as
// the vapour pressure over the saturation pressure at the dry bulb, and the
// enthalpy of the moist air (metric: the Btu/lb value in kJ/kg by the
// program's factors).
ChartReadoutValues ReadOutValues(const PsyDrawModule& m, float x, float y);

// The read-out over a state of the process: the values the results window
// shows of it, as its texts read (its dry and wet bulb, its enthalpy and its
// relative humidity where the window shows them), with the humidity of the
// place where the chart drew it (and the enthalpy and relative humidity of
// that place for a state the window shows none of).
ChartReadoutValues ReadOutValues(const PsyDrawModule& m, const ChartPoint& state);

// The humidity (chart units) at which the chart places a state: the humidity
// ratio its calculation found, where the results handed one over, else the
// one of its dry and wet bulb by Carrier's equation, as the calculations find
// the humidity of a state.
double StateHumidity(const PsyDrawModule& m, const ChartPoint& state);

// The read-out as the window shows it: "0.0" with the regional decimal
// separator, the relative humidity "0" followed by "%", "---" where a value
// has none.
struct ChartReadoutTexts {
    QString TempD, TempW, AbsHum, Enth, RelHum;
};
ChartReadoutTexts ReadOutTexts(const ChartReadoutValues& v);
