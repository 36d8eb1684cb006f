// How every save of the program treats the file it replaces, whichever
// writer saves it (a single file, a study with its title file, a PDF, a
// workbook): its path is walked once and its folder held (SaveFolder.h); a
// link at the name is followed and stays a link, but only where the system
// itself would follow it; a file the user made read-only, or a name that
// holds anything but a regular file, is refused with the reason; and the new
// file, made for its owner's eyes alone until it is whole, then takes the old
// one's owner, group, access list and user attributes, and its permission
// bits exactly, special bits included, whatever the umask. A file new at its
// name gets what any other program's new file gets there.
#pragma once

#include "platform/SaveFolder.h"

#include <QByteArray>
#include <QString>
#include <span>
#include <sys/types.h>
#include <vector>

namespace platform {

struct SaveTarget {
    HeldName held;          // the folder held, and the file's name in it
    QString path;           // the file replaced: the name given, its links followed
    bool exists = false;    // a file stands there now
    mode_t mode = 0;        // its permission bits, special bits included
    uid_t owner = 0;
    gid_t group = 0;
    FileIdentity identity;  // the file's, when it exists
    Descriptor file;        // the file as checked, held: its access list and attributes come from it
    bool own = false;       // the program's own record: a new file stays its owner's alone
    QString error;          // why it may not be replaced; empty when it may
    bool ok() const { return error.isEmpty(); }
    // The walk reached the name, whose folder is held: what stands there,
    // refused or not, may be looked at again (ExamineAgain).
    bool reached() const { return held.folder.ok() && !held.name.isEmpty(); }
    int folder() const { return held.folder.get(); }
};

// What a save of `path` replaces, and whether it may; its folder is held
// from here on. The links on the way are followed as the system follows
// them, with its rule for shared folders applied whatever the system's own
// setting (see WalkTo).
SaveTarget ResolveSaveTarget(const QString& path);

// Looks again, in the folder held, at what stands at the target's name (a
// pending save of it settled there meanwhile, another program saved it), never
// following a link there, and judges it anew: a file refused before (one that
// changed as it was looked at) may pass now, and the other way round. A
// target whose walk did not reach its name is left as it is.
void ExamineAgain(SaveTarget& target);

// Takes this save's turn on the folders of `targets` against the saves of
// other programs (two installs over one shared folder), whichever writer
// makes them: holds each folder locked (an advisory lock, flock, on the
// folder opened for reading; the folders in the order of their identities,
// so that two saves never wait for each other), then looks at every target
// again (ExamineAgain), since the other program's save may have put another
// file at its name while this one waited. The turn lasts as long as the
// locks returned. A lock is waited for a short while only: anyone who may
// read a folder may lock it, so one kept past that wait (a program stopped
// while it held it, another user's hold) is gone on without, and later saves
// into that folder look for it once and do not wait again until they have
// it. A folder that cannot be opened or locked is saved into unlocked; the
// checks of every step still keep the files whole.
std::vector<Descriptor> TakeTurn(std::span<SaveTarget> targets);

// The name `path` of one of the program's own records (the save journal):
// its folder held, the name itself never followed, and whatever stands there
// replaced by a new file that only its owner may read or write.
SaveTarget ResolveOwnRecord(const QString& path);

// Gives the new file open as `fd`, once it is whole and just before it takes
// its name, what the file it replaces had: the owner and group (as far as
// the system lets this user give them), the access list and the "user."
// attributes (as far as the file system keeps them), and exactly its
// permission bits. A file new at its name gets what the system gives any new
// file there: the folder's default access list where it has one, else 0666
// less the umask; a file system that keeps no modes leaves it as it made it.
// A record of the program's own stays its owner's alone. 0, or the error
// number.
int TakeTargetAttributes(int fd, const SaveTarget& target);

// Writes `bytes` whole through `fd`, every write checked; 0, or the error
// number of the write that failed. A write that stops short (a full disk, a
// file-size limit) is tried again for the rest, which then gives the
// system's reason.
int WriteAll(int fd, const QByteArray& bytes);

// Reads all that `fd` holds, as long as it is no more than `maxBytes`; 0, or
// the error number of the read that failed (EFBIG: more than `maxBytes`).
int ReadAll(int fd, qint64 maxBytes, QByteArray& bytes);

// Brings what was written through `fd` to the disk; 0, or the error number. A
// file system that reports a full disk only when the data goes out must not
// pass as success.
int SyncFile(int fd);

} // namespace platform
