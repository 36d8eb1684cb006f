// Qt's own dialogs and controls in Greek: the printer dialog, the print
// preview, the file dialogs, the standard buttons, the box menus and the
// texts of file errors. The translation is built into the program.
#pragma once

namespace platform {

// Installs the Greek translation of Qt's texts in the application; call it
// before any window is made. False when it cannot be loaded (Qt's English
// texts then stay).
bool InstallQtTranslation();

} // namespace platform
