#include "platform/Modal.h"

#include <QCoreApplication>

namespace platform {
namespace {
ModalHandler g_handler;
} // namespace

int ExecModal(QDialog& dialog)
{
    if (!g_handler)
        return dialog.exec();
    // Copy the handler: it may install another one while it runs.
    const ModalHandler handler = g_handler;
    dialog.setResult(0);
    dialog.show();
    QCoreApplication::processEvents();
    handler(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

void SetModalHandler(ModalHandler handler) { g_handler = std::move(handler); }

} // namespace platform
