// The program folder and the user's data folder.
#pragma once

#include <QString>

namespace platform {

// The program folder (the folder of the executable, unless a test set
// another), without a trailing separator.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The user's data folder (where the program log lies); settable by tests.
QString UserDataFolder();
void SetUserDataFolder(const QString& folder);

} // namespace platform
