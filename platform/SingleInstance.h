// A lock that refuses a second running instance of the program.
#pragma once

#include <QString>

namespace platform {

// Takes the lock file `name` in the user's runtime folder. False when another
// running process holds it. The lock is held until the program ends.
bool AcquireSingleInstanceLock(const QString& name);
// Gives the lock back (tests).
void ReleaseSingleInstanceLock();
// The lock file that AcquireSingleInstanceLock(name) takes.
QString SingleInstanceLockPath(const QString& name);

} // namespace platform
