// How every save of the program treats the file it replaces, whichever
// writer saves it (a single file, a study with its title file, a PDF, a
// workbook): a link at the name is followed and stays a link, but only where
// the system itself would follow it; a file the user made read-only, or a
// name that holds anything but a regular file, is refused with the reason;
// and the new file, made for its owner's eyes alone until it is whole, then
// takes the old one's owner, group, access list and user attributes, and its
// permission bits exactly, special bits included, whatever the umask.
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
    dev_t device = 0;      // the file's identity, when it exists
    ino_t inode = 0;
    QString error;         // why it may not be replaced; empty when it may
    bool ok() const { return error.isEmpty(); }
};

// What a save of `path` replaces, and whether it may. The links on the way
// are followed as the system follows them, with its rule for shared folders
// applied whatever the system's own setting: a link that stands in a sticky
// folder that others may write (like the system's temporary folder) is
// followed only when it is this user's or the folder owner's; any other is
// refused, since whoever planted it could lead the save onto a file of his
// choice.
SaveTarget ResolveSaveTarget(const QString& path);

// Gives the new file open as `fd`, once it is whole and just before it takes
// its name, what the file it replaces had: the owner and group (as far as
// the system lets this user give them), the access list and the "user."
// attributes (as far as the file system keeps them), and exactly its
// permission bits. A file new at its name gets those of any new file (0666
// less the umask). 0, or the error number.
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
