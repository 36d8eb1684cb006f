// A lock that refuses a second running instance of the program on the same
// program folder, whatever session, terminal, runtime folder or machine it
// starts from.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

struct InstanceLock {
    enum class Status {
        Held,            // this process holds the lock
        HeldByAnother,   // another running process holds it
        Stale,           // a machine holds it that no longer keeps it fresh:
                         // it may be taken over (TakeOverSingleInstanceLock)
        Failed,          // the program folder cannot hold the lock (see error)
    };
    Status status = Status::Failed;
    QString path;    // the lock file
    QString error;   // the system's reason, when Failed
    // HeldByAnother and Stale, where the lock file names its holder: the
    // machine (its host name), whether that is this machine, and the last
    // time the holder kept it fresh, by the holder's clock (seconds since
    // 1970, UTC; 0 when unknown).
    QString machine;
    bool thisMachine = false;
    qint64 lastFresh = 0;
    QByteArray record;   // Stale: the lock file as it was judged
};

// Locks the program folder (ProgramFolder()) itself and the lock file
// "<name>.lock" in it, each held on an open descriptor (flock) until the
// process ends, so that a lock is given back by the system when its process
// goes, and a living process's lock is never taken, even when its lock file
// is deleted or replaced while it runs. The file itself stays; it is never
// removed, so that two processes always lock the same file. Taking it again
// while it is held is a no-op.
//
// Where the folder is on a file system in user space (a network share
// mounted by smbnetfs or sshfs), those locks hold between the processes of
// one mount only. There the lock file also names the machine and the process
// that hold it, rewritten every few seconds while the program runs, and it is
// taken only under a short claim (a folder beside it, made by one machine at
// a time) so that two machines starting at once never both take it:
//  - a lock file that names no running holder (none yet, given back, or a
//    process of this machine that has ended) is taken at once;
//  - one that is kept fresh is HeldByAnother, with its machine;
//  - one that is not kept fresh for a while is Stale: it is left to the
//    caller to ask the user before taking it over. The local locks stay held
//    meanwhile; a caller that does not take it over calls
//    ReleaseSingleInstanceLock.
InstanceLock AcquireSingleInstanceLock(const QString& name);
// Takes over the stale lock `stale` (as AcquireSingleInstanceLock gave it),
// as long as the lock file is still as it was judged: Held; HeldByAnother
// when its holder came back or another machine took it first (never Stale).
InstanceLock TakeOverSingleInstanceLock(const InstanceLock& stale);
// Gives the lock back: on a share the lock file then names no holder.
void ReleaseSingleInstanceLock();
// The lock file that AcquireSingleInstanceLock(name) takes.
QString SingleInstanceLockPath(const QString& name);

// How often the lock file is kept fresh on a share, and after how long
// without a change it is stale; by default 2 s and 12 s. Settable by tests,
// which may also have every folder treated as a share.
struct InstanceLockTiming {
    int freshMs = 2000;
    int staleMs = 12000;
};
InstanceLockTiming SingleInstanceTiming();
void SetSingleInstanceTiming(const InstanceLockTiming& timing);
void SetEveryFolderShared(bool shared);

} // namespace platform
