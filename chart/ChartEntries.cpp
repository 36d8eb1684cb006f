/*
 * Answers a request for the psychrometric chart by loading its table, checking the range and then
 * either explaining the failure or filling the shared PsyDraw and opening the chart. The request
 * arrives through the function pointer that RegisterChartEntries stores in Entries.
 */
#include "ChartEntries.h"

#include "chart/PsyDraw.h"
#include "chart/frmPsyDrawForm.h"
#include "platform/MessageBox.h"
#include "shell/Entries.h"
#include "shell/Messages.h"

void ShowChartForRequest(const ChartRequest& request)
{
    QString reason = LoadDiagramData();
    // Coverage is tested only after a successful load, and only for a range with Tmax above Tmin.
    if (reason.isEmpty() && request.Tmax > request.Tmin &&
        !ChartTableCovers(PsyDraw, request.Units, request.Tmin, request.Tmax))
        reason = QStringLiteral("δεν περιέχει όλη την περιοχή θερμοκρασιών του χάρτη");
    if (!reason.isEmpty()) {
        DoubleBeep();
        platform::ShowMessageBox(
            MessageText({QStringLiteral("... Ο Ψυχρομετρικός Χάρτης ΔΕΝ μπορεί να εμφανισθεί ..."),
                         QStringLiteral("... Ο πίνακας ιδιοτήτων του χάρτη (") + kChartTableFile + QStringLiteral(") ") +
                             reason + QStringLiteral(" ..."),
                         QStringLiteral("... Εγκαταστήστε ξανά το πρόγραμμα ...")}),
            platform::MsgButtons::OK, platform::MsgIcon::Critical, kWarningTitle);
        return;
    }
    // PsyDraw is filled before the window opens; the read-out, for one, picks its saturation table
    // by WinterStudy.
    SetDiagramProcess(request.Process);
    PsyDraw.WinterStudy = request.Winter;
    PsyDraw.ChartTmin = request.Tmin;
    PsyDraw.ChartTmax = request.Tmax;
    PsyDraw.ChartXmax = request.Xmax;
    ShowDiagram(request.Units, request.Tmin, request.Tmax, request.Xmax);
}

void RegisterChartEntries() { Entries.ShowChart = ShowChartForRequest; }
