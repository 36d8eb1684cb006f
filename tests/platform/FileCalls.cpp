#include "FileCalls.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray sweptBeforeLock;
bool heldBySweep = false;
bool watched = false;
std::vector<FileCall> fileCalls;
bool plainFileSystem = false;
bool noExclusiveRename = false;
bool keepsNoModes = false;
RemovedFolder removedFolder = RemovedFolder::AsTheSystem;
long nameLimit = 0;
bool staleNameCounts = false;
int killBeforeNameCall = 0;
std::function<void(int folder, const char* from)> beforeRename;
std::function<void(int folder, const char* from, const char* to)> afterRename;
std::function<void(int fd)> beforeSync;
int killAtPart = 0;
int partsMade = 0;

QByteArray NameOfDescriptor(int fd)
{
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
    fileCalls.push_back({kind, NameOfDescriptor(fd), qint64(st.st_size), kind == FileCall::Chmod ? given : st.st_mode & 07777});
}

template <typename F>
F System(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// A call that changes a name is about to be made.
void NameCall()
{
    if (killBeforeNameCall > 0 && --killBeforeNameCall == 0)
        ::_exit(9);
}

void RecordRename(int folder, const char* from)
{
    if (beforeRename) {
        const auto now = std::move(beforeRename);
        beforeRename = {};
        now(folder, from);
    }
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
    RecordRename(AT_FDCWD, from);
    return system(from, to);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    using Renameat = int (*)(int, const char*, int, const char*);
    static const Renameat system = System<Renameat>("renameat");
    NameCall();
    RecordRename(fromDir, from);
    return system(fromDir, from, toDir, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    using Renameat2 = int (*)(int, const char*, int, const char*, unsigned int);
    static const Renameat2 system = System<Renameat2>("renameat2");
    NameCall();
    if ((plainFileSystem || noExclusiveRename) && flags != 0) {
        errno = EINVAL;
        return -1;
    }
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
    if (plainFileSystem) {
        errno = EPERM;
        return -1;
    }
    return system(fromDir, from, toDir, to, flags);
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
    if (result != 0 || removedFolder == RemovedFolder::AsTheSystem || !S_ISDIR(st->st_mode) || st->st_nlink != 0)
        return result;
    if (removedFolder == RemovedFolder::Unknown) {
        errno = ENOENT;
        return -1;
    }
    st->st_nlink = 2;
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
    return system(fd);
}

extern "C" int unlink(const char* path)
{
    using Unlink = int (*)(const char*);
    static const Unlink system = System<Unlink>("unlink");
    if (std::strstr(path, "/tmp.")) {
        ++partsMade;
        if (killAtPart > 0 && --killAtPart == 0)
            ::raise(SIGKILL);
    }
    return system(path);
}

extern "C" int unlinkat(int dir, const char* name, int flags)
{
    using Unlinkat = int (*)(int, const char*, int);
    static const Unlinkat system = System<Unlinkat>("unlinkat");
    NameCall();
    return system(dir, name, flags);
}
