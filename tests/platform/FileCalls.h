// The file calls of the save layer, watched and steered by the tests of this
// program: this program's own flock, fchmod, fsetxattr, rename, renameat,
// renameat2, linkat, unlinkat, fsync and unlink stand in front of the system's.
//
// The moment between a save's making of its temporary and its locking of
// it, when another program's sweep may take the new file for a stale one:
// the sweep holds it locked for a moment, then removes it. Armed with a
// path, flock removes the file there first, as that sweep would once done;
// armed to find the lock held, it fails as a lock that the sweep holds makes
// it fail.
//
// While `watched` is set, the calls by which a save makes a file and widens
// who may read it are recorded: the flock of a new temporary (right after it
// is made), each fchmod and fsetxattr, and each rename that gives a file its
// name, each with the file's name, size and mode at that moment.
#pragma once

#include <QByteArray>
#include <functional>
#include <sys/types.h>
#include <vector>

extern QByteArray sweptBeforeLock;
extern bool heldBySweep;

struct FileCall {
    enum Kind { Made, Chmod, Xattr, Renamed } kind;
    QByteArray path;   // the file's name at the call
    qint64 size = 0;
    mode_t mode = 0;   // its mode before the call; for Chmod, the mode given
};
extern bool watched;
extern std::vector<FileCall> fileCalls;

// A file system without the exclusive rename, the exchange of two names and
// second names (as some network shares are).
extern bool plainFileSystem;
// A file system without the exclusive rename and the exchange of two names,
// that keeps second names (as a network share may): a file takes a free name
// as a second name, then loses the first.
extern bool noExclusiveRename;
// A file system that keeps no modes (FAT through FUSE): fchmod answers ENOSYS.
extern bool keepsNoModes;

// A file system in user space (FUSE), as fstatfs shows it, and what network
// shares mounted there by a client answer, each alone or as a share does
// (SMB through smbnetfs: busyWhileOpen, plainFileSystem and modesIgnored;
// SSH through sshfs: noExclusiveRename, linkMakesAnotherFile and shownOwner).
extern bool inUserSpace;
// A file held open by the process is neither renamed nor removed, and no
// file replaces it (EBUSY); closed, it is. A descriptor for its path only
// (O_PATH) does not count.
extern bool busyWhileOpen;
// linkat makes the second name another file, with the same content and an
// inode of its own: each name shows one name.
extern bool linkMakesAnotherFile;
// Every file and folder shows this owner (fstat, fstatat, statx), as files of
// the remote account show it; kNoShownOwner: each its own.
constexpr uid_t kNoShownOwner = uid_t(-1);
extern uid_t shownOwner;
// fchmod answers 0 and changes nothing.
extern bool modesIgnored;
// fsync of a plain file fails as a full disk does (ENOSPC).
extern bool syncFails;

// How a file system in user space shows a removed folder that is held open:
// as the system does (its links counted 0), as a node it knows no more
// (fstat answers ENOENT), or with its old count of links.
enum class RemovedFolder { AsTheSystem, Unknown, StillCounted };
extern RemovedFolder removedFolder;

// A file system in user space that shows the count of names it kept from
// before: fstat gives every plain file one name more than it has.
extern bool staleNameCounts;

// When set to n > 0: the longest name the file system takes, as fpathconf
// answers it (some file systems in user space take fewer than 255 bytes).
extern long nameLimit;

// When set to n > 0: the process ends at once (exit code 9), as a kill ends
// it, right before its n-th call that changes a name (rename, renameat,
// renameat2, linkat, unlinkat) from now on. Each such call counts down.
extern int killBeforeNameCall;

// When set: every call that changes a name (rename, renameat, renameat2,
// linkat, unlinkat) in a folder whose path begins with it fails with EIO,
// as on a disk gone bad or a share whose connection dropped; "/" for every
// folder.
extern QByteArray nameCallsFailIn;

// Called once, just before the next rename (of any kind), with the folder
// and the name renamed: what another program does at that very moment.
extern std::function<void(int folder, const char* from)> beforeRename;

// Called just after each exchange or rename by renameat2 that succeeded,
// while set, with the folder and the two names: what another program does
// right after it.
extern std::function<void(int folder, const char* from, const char* to)> afterRename;

// Called once, just before the next fsync, with the file synced.
extern std::function<void(int fd)> beforeSync;

// Armed with n > 0, the process kills itself (SIGKILL) just as the workbook
// writer is about to remove the n-th of the files it packs its parts from
// ("tmp.XXXXXXXXXX"), which it removes right after making each; `partsMade`
// counts those removals.
extern int killAtPart;
extern int partsMade;

// The name of the file open as `fd`, as the system shows it.
QByteArray NameOfDescriptor(int fd);
