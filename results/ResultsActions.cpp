#include "ResultsActions.h"

#include "platform/Modal.h"
#include "results/FrmPSHum.h"
#include "results/FrmPSNoHum.h"
#include "results/FrmPSPrn.h"
#include "results/FrmPSReh.h"
#include "shell/StudyState.h"

void ShowChartForResults(QWidget*, ResultsWindowState&) {}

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

void ShowPrintOptions(QWidget* parent, ResultsWindowState&)
{
    FrmPSPrn window(parent);
    platform::ExecModal(window);
}

void ShowFreshAirLoads(QWidget*, const QString&, const QString&) {}

void SavePSFile(QWidget*, ResultsWindowState&) {}
