#include "ResultsEntries.h"

#include "platform/Modal.h"
#include "results/FrmPSRes.h"
#include "shell/Entries.h"

void RegisterResultsEntries()
{
    Entries.ShowResultsWindow = [] {
        FrmPSRes window;
        if (!window.Load()) {
            // The study window stays as it is; only its wait box goes.
            CallEntry(Entries.StudyWindowInForce().HideWait);
            return;
        }
        platform::ExecModal(window);
    };
}
