// A lock that refuses a second running instance of the program on the same
// program folder, whatever session, terminal or runtime folder it starts from.
#pragma once

#include <QString>

namespace platform {

struct InstanceLock {
    enum class Status {
        Held,            // this process holds the lock
        HeldByAnother,   // another running process holds it
        Failed,          // the program folder cannot hold the lock (see error)
    };
    Status status = Status::Failed;
    QString path;    // the lock file
    QString error;   // the system's reason, when Failed
};

// Locks the program folder (ProgramFolder()) itself and the lock file
// "<name>.lock" in it, each held on an open descriptor (flock) until the
// process ends, so that a lock is given back by the system when its process
// goes, and a living process's lock is never taken, even when its lock file
// is deleted or replaced while it runs. The file itself stays; it is never removed, so that
// two processes always lock the same file. Taking it again while it is held
// is a no-op.
InstanceLock AcquireSingleInstanceLock(const QString& name);
// Gives the lock back (tests).
void ReleaseSingleInstanceLock();
// The lock file that AcquireSingleInstanceLock(name) takes.
QString SingleInstanceLockPath(const QString& name);

} // namespace platform
