/*
 * Puts functions of its own in front of the C library's file calls, so a test can make the file
 * system misbehave and see which calls were made. A wrapper looks up the real function with dlsym,
 * applies the switches the tests set in the shared variables below, and otherwise passes the call
 * on. The calls that rename, link or unlinkat first go through a countdown that can end the
 * process, then through a check that can fail them by path. Calls of interest on plain files are
 * added to fileCalls while watched is set. Hooks let a test act in the moment before or after a
 * step.
 */
#include "FileCalls.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

// Used once: the next flock on a temporary first unlinks this path, so the lock lands on a file
// that may have lost its name, and then clears it.
QByteArray sweptBeforeLock;
bool heldBySweep = false;
bool watched = false;
std::vector<FileCall> fileCalls;
bool plainFileSystem = false;
bool noExclusiveRename = false;
bool keepsNoModes = false;
bool inUserSpace = false;
bool busyWhileOpen = false;
bool linkMakesAnotherFile = false;
// While it equals kNoShownOwner the real owner is shown; any other value, 0 (root) included,
// replaces it in fstat, fstatat and statx.
uid_t shownOwner = kNoShownOwner;
bool modesIgnored = false;
bool syncFails = false;
RemovedFolder removedFolder = RemovedFolder::AsTheSystem;
long nameLimit = 0;
bool staleNameCounts = false;
// Counts down over name calls: 3 lets two through and ends the process before the third; 0 is off.
int killBeforeNameCall = 0;
QByteArray nameCallsFailIn;
// Runs for one rename and is then cleared, while afterRename stays set and is called from
// renameat2 alone.
std::function<void(int folder, const char* from)> beforeRename;
std::function<void(int folder, const char* from, const char* to)> afterRename;
std::function<void(int fd)> beforeSync;
int killAtPart = 0;
int partsMade = 0;

QByteArray NameOfDescriptor(int fd)
{
    // One byte is kept back because readlink writes no closing zero; the length it returns marks
    // the end instead.
    char name[4096] = {};
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), name, sizeof name - 1);
    return n > 0 ? QByteArray(name, n) : QByteArray();
}

namespace {

void Record(FileCall::Kind kind, int fd, mode_t given = 0)
{
    struct stat st {};
    if (!watched || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // Callers record before they call the system, so size and mode are those before the change,
    // except for Chmod, which keeps the mode asked for. A call that then fails is in the list too.
    fileCalls.push_back({kind, NameOfDescriptor(fd), qint64(st.st_size), kind == FileCall::Chmod ? given : st.st_mode & 07777});
}

template <typename F>
F System(const char* name)
{
    // RTLD_NEXT finds the next definition after this one; a plain lookup by name could return the
    // wrapper itself and recurse without end.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// A call that changes a name is about to be made.
void NameCall()
{
    // _exit runs no destructors or exit handlers, so the files stay just as they were before this
    // call.
    if (killBeforeNameCall > 0 && --killBeforeNameCall == 0)
        ::_exit(9);
}

// Whether a call that changes the name `name` in `folder` fails (EIO), as
// nameCallsFailIn says.
bool NameCallFails(int folder, const char* name)
{
    if (nameCallsFailIn.isEmpty())
        return false;
    // With `folder` open on /s/x, the name "a" becomes /s/x/a and fails when nameCallsFailIn is
    // "/s/x". A relative name given with AT_FDCWD is compared as it stands.
    const QByteArray path = folder == AT_FDCWD || name[0] == '/' ? QByteArray(name)
                                                                 : NameOfDescriptor(folder) + '/' + name;
    if (!path.startsWith(nameCallsFailIn))
        return false;
    errno = EIO;
    return true;
}

using Fstatat = int (*)(int, const char*, struct stat*, int);
const Fstatat systemFstatat = System<Fstatat>("fstatat");

// Whether the plain file at `name` in `folder` is held open by this process
// (not for its path only), where a file held open is busy.
bool Busy(int folder, const char* name)
{
    // A name that doesn't exist isn't busy, so a rename to a new name goes on; nor is a symbolic
    // link, which isn't followed.
    struct stat at {};
    if (!busyWhileOpen || systemFstatat(folder, name, &at, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(at.st_mode))
        return false;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return false;
    bool busy = false;
    while (const dirent* entry = ::readdir(fds)) {
        const int fd = std::atoi(entry->d_name);
        struct stat st {};
        // Passes over "." and "..", the descriptor of this listing, and those opened with O_PATH.
        // A failed fcntl gives -1, which has every bit set, so that entry is passed over too.
        if (entry->d_name[0] == '.' || fd == ::dirfd(fds) || (::fcntl(fd, F_GETFL) & O_PATH) != 0
            || systemFstatat(fd, "", &st, AT_EMPTY_PATH) != 0)
            continue;
        // Device and inode are compared, not names, so a file held open through another hard link
        // counts as busy.
        busy = busy || (st.st_dev == at.st_dev && st.st_ino == at.st_ino);
    }
    ::closedir(fds);
    // Set after closedir, which could otherwise change errno.
    if (busy)
        errno = EBUSY;
    return busy;
}

bool Busy(int fromDir, const char* from, int toDir, const char* to) { return Busy(fromDir, from) || Busy(toDir, to); }

void RecordRename(int folder, const char* from)
{
    if (beforeRename) {
        // Emptied before it runs, so a rename made by the hook doesn't call it again.
        const auto now = std::move(beforeRename);
        beforeRename = {};
        now(folder, from);
    }
    // Opened before the rename, while the old name still leads to the file. O_NONBLOCK keeps a
    // pipe without a writer from stopping the open.
    const int fd = ::openat(folder, from, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    Record(FileCall::Renamed, fd);
    ::close(fd);
}

} // namespace

extern "C" int flock(int fd, int operation)
{
    using Flock = int (*)(int, int);
    static const Flock system = System<Flock>("flock");
    // A save's lock on its folder is no temporary's.
    if (!NameOfDescriptor(fd).contains(".vantora-"))
        return system(fd, operation);
    if (!sweptBeforeLock.isEmpty()) {
        ::unlink(sweptBeforeLock.constData());
        sweptBeforeLock.clear();
    }
    // Refuses one lock as if another process held it; that try isn't recorded, and the next goes
    // to the system.
    if (heldBySweep) {
        heldBySweep = false;
        errno = EWOULDBLOCK;
        return -1;
    }
    Record(FileCall::Made, fd);
    return system(fd, operation);
}

extern "C" int fchmod(int fd, mode_t mode)
{
    using Fchmod = int (*)(int, mode_t);
    static const Fchmod system = System<Fchmod>("fchmod");
    if (keepsNoModes) {
        errno = ENOSYS;
        return -1;
    }
    // Reports success with the mode left as it was, and records nothing.
    if (modesIgnored)
        return 0;
    Record(FileCall::Chmod, fd, mode);
    return system(fd, mode);
}

extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    using Fsetxattr = int (*)(int, const char*, const void*, size_t, int);
    static const Fsetxattr system = System<Fsetxattr>("fsetxattr");
    Record(FileCall::Xattr, fd);
    return system(fd, name, value, size, flags);
}

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename system = System<Rename>("rename");
    NameCall();
    if (NameCallFails(AT_FDCWD, from) || Busy(AT_FDCWD, from, AT_FDCWD, to))
        return -1;
    RecordRename(AT_FDCWD, from);
    return system(from, to);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    using Renameat = int (*)(int, const char*, int, const char*);
    static const Renameat system = System<Renameat>("renameat");
    NameCall();
    if (NameCallFails(fromDir, from) || Busy(fromDir, from, toDir, to))
        return -1;
    RecordRename(fromDir, from);
    return system(fromDir, from, toDir, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    using Renameat2 = int (*)(int, const char*, int, const char*, unsigned int);
    static const Renameat2 system = System<Renameat2>("renameat2");
    NameCall();
    if (NameCallFails(fromDir, from))
        return -1;
    // Only a rename with flags is refused, so a caller can still fall back to a plain one.
    if ((plainFileSystem || noExclusiveRename) && flags != 0) {
        errno = EINVAL;
        return -1;
    }
    if (Busy(fromDir, from, toDir, to))
        return -1;
    RecordRename(fromDir, from);
    const int done = system(fromDir, from, toDir, to, flags);
    if (done == 0 && afterRename)
        afterRename(fromDir, from, to);
    return done;
}

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    using Linkat = int (*)(int, const char*, int, const char*, int);
    static const Linkat system = System<Linkat>("linkat");
    NameCall();
    if (NameCallFails(fromDir, from))
        return -1;
    if (plainFileSystem) {
        errno = EPERM;
        return -1;
    }
    if (!linkMakesAnotherFile)
        return system(fromDir, from, toDir, to, flags);
    // The same content under the new name, as another file.
    const int source = ::openat(fromDir, from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (source < 0 || systemFstatat(source, "", &st, AT_EMPTY_PATH) != 0) {
        if (source >= 0)
            ::close(source);
        return -1;
    }
    // O_EXCL refuses an existing name, as linkat does. The copy has an inode of its own, so
    // comparing it with the source shows two files.
    const int copy = ::openat(toDir, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777);
    if (copy < 0) {
        ::close(source);
        return -1;
    }
    char buffer[8192];
    ssize_t n = 0;
    while ((n = ::read(source, buffer, sizeof buffer)) > 0)
        (void)!::write(copy, buffer, size_t(n));
    ::close(source);
    ::close(copy);
    return 0;
}

extern "C" long fpathconf(int fd, int name)
{
    static const auto real = System<long (*)(int, int)>("fpathconf");
    return name == _PC_NAME_MAX && nameLimit > 0 ? nameLimit : real(fd, name);
}

extern "C" int fstat(int fd, struct stat* st)
{
    static const auto real = System<int (*)(int, struct stat*)>("fstat");
    const int result = real(fd, st);
    if (result == 0 && staleNameCounts && S_ISREG(st->st_mode))
        ++st->st_nlink;
    if (result == 0 && shownOwner != kNoShownOwner)
        st->st_uid = shownOwner;
    // From here on only a removed folder is left, one with a link count of 0: it is either
    // reported as ENOENT or shown with 2 links, as if still there.
    if (result != 0 || removedFolder == RemovedFolder::AsTheSystem || !S_ISDIR(st->st_mode) || st->st_nlink != 0)
        return result;
    if (removedFolder == RemovedFolder::Unknown) {
        errno = ENOENT;
        return -1;
    }
    st->st_nlink = 2;
    return result;
}

extern "C" int fstatat(int folder, const char* name, struct stat* st, int flags)
{
    const int result = systemFstatat(folder, name, st, flags);
    if (result == 0 && shownOwner != kNoShownOwner)
        st->st_uid = shownOwner;
    return result;
}

extern "C" int statx(int folder, const char* name, int flags, unsigned int mask, struct statx* st)
{
    static const auto real = System<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    const int result = real(folder, name, flags, mask, st);
    if (result == 0 && shownOwner != kNoShownOwner)
        st->stx_uid = shownOwner;
    return result;
}

extern "C" int fstatfs(int fd, struct statfs* fs)
{
    static const auto real = System<int (*)(int, struct statfs*)>("fstatfs");
    const int result = real(fd, fs);
    if (result == 0 && inUserSpace)
        fs->f_type = FUSE_SUPER_MAGIC;
    return result;
}

extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const Fsync system = System<Fsync>("fsync");
    if (beforeSync) {
        const auto now = std::move(beforeSync);
        beforeSync = {};
        now(fd);
    }
    struct stat st {};
    // Plain files alone fail; a sync of a folder still reaches the system.
    if (syncFails && systemFstatat(fd, "", &st, AT_EMPTY_PATH) == 0 && S_ISREG(st.st_mode)) {
        errno = ENOSPC;
        return -1;
    }
    return system(fd);
}

extern "C" int unlink(const char* path)
{
    using Unlink = int (*)(const char*);
    static const Unlink system = System<Unlink>("unlink");
    if (Busy(AT_FDCWD, path))
        return -1;
    if (std::strstr(path, "/tmp.")) {
        ++partsMade;
        // With 2, the first such path is unlinked and the process is killed at the second, which
        // stays in place.
        if (killAtPart > 0 && --killAtPart == 0)
            ::raise(SIGKILL);
    }
    return system(path);
}

extern "C" int unlinkat(int dir, const char* name, int flags)
{
    using Unlinkat = int (*)(int, const char*, int);
    static const Unlinkat system = System<Unlinkat>("unlinkat");
    // Counts toward killBeforeNameCall, which unlink above does not.
    NameCall();
    if (NameCallFails(dir, name) || Busy(dir, name))
        return -1;
    return system(dir, name, flags);
}
