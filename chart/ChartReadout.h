// The state of the moist air at a point of the chart: the read-out under the
// mouse. Everything comes from the table set of the chart on show and the
// enthalpy scale of its drawing.
#pragma once

#include "chart/PsyDraw.h"

#include <QString>
#include <optional>

struct ChartReadoutValues {
    double DryBulb = 0;
    std::optional<double> WetBulb;   // none left of the lowest wet-bulb line or below zero humidity
    double AbsHum = 0;
    double Enthalpy = 0;
    std::optional<double> RelHum;    // percent; none outside the table or above saturation
};

// The read-out at chart coordinates (x, y) (single precision, as the mouse
// gives them). Needs a drawn chart (m.ChartData set).
ChartReadoutValues ReadOutValues(PsyDrawModule& m, float x, float y);

// The read-out as the window shows it: "0.0" with the regional decimal
// separator, the relative humidity "0" followed by "%", "---" where a value
// has none.
struct ChartReadoutTexts {
    QString TempD, TempW, AbsHum, Enth, RelHum;
};
ChartReadoutTexts ReadOutTexts(const ChartReadoutValues& v);
