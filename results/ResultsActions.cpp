#include "ResultsActions.h"

#include "results/SaveStudy.h"

void ShowChartForResults(QWidget*, ResultsWindowState&) {}

void ShowDiagramForResults(QWidget*, ResultsWindowState&) {}

void ShowPrintOptions(QWidget*, ResultsWindowState&) {}

void ShowFreshAirLoads(QWidget*, const QString&, const QString&) {}

void SavePSFile(QWidget*, ResultsWindowState& w) { SaveStudyFromResults(w); }
