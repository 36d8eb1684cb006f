// How every save of the program treats the file it replaces, whichever
// writer saves it (a single file, a study with its title file, a PDF, a
// workbook): a link at the name is followed and stays a link; a file the user
// made read-only, or a name that holds anything but a regular file, is
// refused with the reason; and the new file takes the old one's owner, group
// and permission bits exactly, special bits included, whatever the umask.
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace platform {

struct SaveTarget {
    QString path;          // the file replaced: the name given, its links followed
    bool exists = false;   // a file stands there now
    mode_t mode = 0;       // its permission bits, special bits included
    uid_t owner = 0;
    gid_t group = 0;
    QString error;         // why it may not be replaced; empty when it may
    bool ok() const { return error.isEmpty(); }
};

// What a save of `path` replaces, and whether it may.
SaveTarget ResolveSaveTarget(const QString& path);

// Gives the new file open as `fd` the owner and group (as far as the system
// lets this user give them) and exactly the permission bits of the file it
// replaces; a file new at its name keeps those it was made with (0666 less
// the umask). 0, or the error number.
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

// Brings the names in `folder` (a rename just made) to the disk.
void SyncFolder(const QString& folder);

} // namespace platform
