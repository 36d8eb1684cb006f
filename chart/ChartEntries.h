// Puts the chart window into the shell's entries.
#pragma once

#include "shell/ChartProcess.h"

// Loads the chart's table, hands over the process and shows the chart window;
// a table that cannot be used, or does not hold the chart's range, gives a
// message and no chart.
void ShowChartForRequest(const ChartRequest& request);

void RegisterChartEntries();
