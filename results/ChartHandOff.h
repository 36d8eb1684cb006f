// What the chart button of the results window hands to the chart: the process
// of the study the window holds, in the units it shows, with the chart's unit
// set and range.
#pragma once

#include "results/ResultsState.h"
#include "shell/ChartProcess.h"
#include "shell/StudyState.h"

// `SettingData`: the default range (-13 to 54 °C and 60 g/kg, or 9 to 129 °F
// and 420 grains per pound in English units), the kind of the process and its
// six points. The supply point is the new one when a new supply temperature is
// on show in a summer study, and the coil leaving point when no supply point
// was computed. The study state is only read.
ChartRequest SettingData(const StudyState& s, const ResultsWindowState& w);

// The whole hand-off of the chart button: SettingData with the unit set and
// the range of the study's units and season.
ChartRequest ChartRequestForResults(const StudyState& s, const ResultsWindowState& w);
