// Modal windows. Every modal window of the program is shown through ExecModal,
// so that a test can operate it (set its controls, press its buttons) and close it.
#pragma once

#include <QDialog>
#include <functional>

namespace platform {

// Shows `dialog` modally and returns its result code once it has closed.
// With a test handler installed, the dialog is shown without blocking, the
// handler operates it, and the dialog is closed (rejected) if the handler left
// it open.
int ExecModal(QDialog& dialog);

using ModalHandler = std::function<void(QDialog&)>;
// Installs a handler that operates every modal window; an empty one restores
// the real modal loop.
void SetModalHandler(ModalHandler handler);

} // namespace platform
