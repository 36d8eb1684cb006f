/*
 * Carries out the button actions of the results window, mostly by opening a dialog and waiting
 * until it closes. Each dialog lives on the stack of its function, so it is gone when the function
 * returns. The study comes from the shared Study, the window's own values from the state passed
 * in.
 */
#include "ResultsActions.h"

#include "platform/Modal.h"
#include "results/ChartHandOff.h"
#include "results/FrmPSHum.h"
#include "results/FrmPSNoHum.h"
#include "results/FrmPSPrn.h"
#include "results/FrmPSReh.h"
#include "results/FrmPsFa.h"
#include "results/ResultsReading.h"
#include "results/ResultsUnits.h"
#include "results/SaveStudy.h"
#include "shell/Entries.h"
#include "shell/StudyState.h"

void ShowChartForResults(QWidget*, ResultsWindowState& w)
{
    CallEntry(Entries.ShowChart, ChartRequestForResults(Study, w));
}

// Does nothing when no diagram fits the study; otherwise exactly one of the three windows opens.
void ShowDiagramForResults(QWidget* parent, ResultsWindowState&)
{
    const std::optional<DiagramKind> kind = DiagramForStudy(Study);
    if (!kind)
        return;
    switch (*kind) {
    case DiagramKind::Hum: {
        FrmPSHum window(parent);
        platform::ExecModal(window);
        break;
    }
    case DiagramKind::NoHum: {
        FrmPSNoHum window(parent);
        platform::ExecModal(window);
        break;
    }
    case DiagramKind::Reh: {
        FrmPSReh window(parent);
        platform::ExecModal(window);
        break;
    }
    }
}

void ShowPrintOptions(QWidget* parent, ResultsWindowState& w)
{
    FrmPSPrn window(parent, &w);
    platform::ExecModal(window);
}

// Without a window state, one is derived from the study. Both loads are dereferenced, so the
// reading must hold them, and the sensible load's quantity formats the latent one too.
void ShowFreshAirLoads(QWidget* parent, const QString& sensUnit, const QString& latUnit,
                       const ResultsWindowState* w)
{
    // The loads in the unit of the captions beside them, as the window's own
    // load boxes show theirs (the window holds kcal/h while it shows metric).
    const ResultsReading r = ReadResults(Study, w ? *w : WindowStateOf(Study));
    FrmPsFa box(sensUnit, latUnit, r.FreshAirSens->value, r.FreshAirLat->value, r.FreshAirSens->quantity, parent);
    platform::ExecModal(box);
}

void SavePSFile(QWidget*, ResultsWindowState& w) { SaveStudyFromResults(w); }
