#include "platform/SingleInstance.h"

#include "platform/FileErrors.h"
#include "platform/Folders.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
int g_fd = -1;         // the lock file
int g_folderFd = -1;   // the program folder itself
QString g_path;

QString SystemError(int code) { return FileErrorText(code); }

// Takes an exclusive lock on `fd` without waiting. When it cannot, `fd` is
// closed, and `lock` says whether another process holds it or why not.
bool LockNow(int fd, InstanceLock& lock)
{
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0)
        return true;
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK)
        lock.status = InstanceLock::Status::HeldByAnother;
    else
        lock.error = SystemError(code);
    return false;
}
} // namespace

QString SingleInstanceLockPath(const QString& name)
{
    QString fileName = name;
    fileName.replace(QChar('/'), QChar('_'));   // the name never leaves the program folder
    if (fileName.isEmpty() || fileName == QStringLiteral(".") || fileName == QStringLiteral(".."))
        fileName = QStringLiteral("Vantora");
    return ProgramFolder() + QChar('/') + fileName + QStringLiteral(".lock");
}

InstanceLock AcquireSingleInstanceLock(const QString& name)
{
    InstanceLock lock;
    lock.path = SingleInstanceLockPath(name);
    if (g_fd >= 0 && g_path == lock.path) {
        lock.status = InstanceLock::Status::Held;
        return lock;
    }
    ReleaseSingleInstanceLock();
    // The program folder itself is locked first: a lock file deleted or
    // replaced while the program runs would let a second start lock a new
    // file, but the folder stays the one folder, whatever name it is reached
    // by.
    const int folder = ::open(QFile::encodeName(ProgramFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        lock.error = SystemError(errno);
        return lock;
    }
    if (!LockNow(folder, lock))
        return lock;
    // The lock file too, which an older program on the same folder locks.
    // Never through a link, never blocking on a special file; read access is
    // enough for flock, so a lock file left read-only still serves.
    const QByteArray native = QFile::encodeName(lock.path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        lock.error = SystemError(errno);
        ::close(folder);
        return lock;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Something else stands at the lock's name: a folder, a pipe, a device.
        lock.error = SystemError(S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
        ::close(fd);
        ::close(folder);
        return lock;
    }
    if (!LockNow(fd, lock)) {
        ::close(folder);
        return lock;
    }
    g_fd = fd;
    g_folderFd = folder;
    g_path = lock.path;
    lock.status = InstanceLock::Status::Held;
    return lock;
}

void ReleaseSingleInstanceLock()
{
    // Closing the only descriptors gives the locks back.
    if (g_fd >= 0)
        ::close(g_fd);
    if (g_folderFd >= 0)
        ::close(g_folderFd);
    g_fd = -1;
    g_folderFd = -1;
    g_path.clear();
}

} // namespace platform
