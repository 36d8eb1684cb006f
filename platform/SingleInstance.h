// A lock that refuses a second running instance of the program.
#pragma once

#include <QString>

namespace platform {

// Takes the lock file `name` in the user's runtime folder. False when another
// running process holds it. The lock is held until the program ends.
bool AcquireSingleInstanceLock(const QString& name);
// Gives the lock back (tests).
void ReleaseSingleInstanceLock();
// Tests keep their locks in a folder of their own, so that test programs
// running side by side never see each other's lock.
void SetLockFolder(const QString& folder);
// The lock file that AcquireSingleInstanceLock(name) takes.
QString SingleInstanceLockPath(const QString& name);

} // namespace platform
