#include "ProcessEntries.h"

#include "FrmPS.h"
#include "platform/Modal.h"
#include "shell/Entries.h"

#include <QApplication>

void RegisterProcessEntries()
{
    // The window is made afresh on each opening; its values live on in
    // ProcessState() from one opening to the next.
    Entries.ShowProcessWindow = [] {
        FrmPS window(QApplication::activeWindow());
        platform::ExecModal(window);
    };
}
