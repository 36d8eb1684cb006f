// What the buttons of the results window hand over to the chart, the
// temperature diagrams, the printouts, the fresh-air loads box and the saving
// of a study. One function each; the window calls nothing else for them.
#pragma once

#include "results/ResultsState.h"

#include <QString>

class QWidget;

// The chart button: the process of the study on the psychrometric chart.
void ShowChartForResults(QWidget* parent, ResultsWindowState& w);
// The diagram button: the temperature-diagram window that fits the process.
void ShowDiagramForResults(QWidget* parent, ResultsWindowState& w);
// The print buttons (after Study.PrintViaSpreadsheet is set): the print options.
void ShowPrintOptions(QWidget* parent, ResultsWindowState& w);
// The fresh-air loads button: the loads of the fresh air as the window `w`
// reads them (without a window, as the study state holds them), with the
// load unit captions the window shows.
void ShowFreshAirLoads(QWidget* parent, const QString& sensUnit, const QString& latUnit,
                       const ResultsWindowState* w = nullptr);
// `SavePSFile`: saves the study under a name chosen in the study file dialog.
void SavePSFile(QWidget* parent, ResultsWindowState& w);
