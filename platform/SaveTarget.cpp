#include "platform/SaveTarget.h"

#include "platform/FileErrors.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Links followed at most, as the system itself follows them.
constexpr int kMaxLinkDepth = 40;

} // namespace

SaveTarget ResolveSaveTarget(const QString& path)
{
    SaveTarget target;
    // A link at the name is followed, as editors follow it: the file it leads
    // to is replaced, and the link stays.
    QFileInfo info(path);
    for (int depth = 0; depth < kMaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    target.path = info.filePath();
    if (info.isSymLink()) {
        target.error = FileErrorText(ELOOP);
        return target;
    }
    const QByteArray native = QFile::encodeName(target.path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        // Nothing there yet (a dangling link leads to the file it names):
        // the save makes it. Any other failure is the reason.
        if (errno != ENOENT)
            target.error = FileErrorText(errno);
        return target;
    }
    if (S_ISDIR(st.st_mode)) {
        target.error = FileErrorText(EISDIR);
        return target;
    }
    if (!S_ISREG(st.st_mode)) {
        target.error = NotARegularFileText();
        return target;
    }
    // A file the user made read-only is not replaced behind his back, even
    // by a user whom the system would let (root); one he may not write is
    // not replaced either.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        target.error = ReadOnlyFileText();
        return target;
    }
    if (::access(native.constData(), W_OK) != 0) {
        target.error = FileErrorText(errno);
        return target;
    }
    target.exists = true;
    target.mode = st.st_mode & 07777;
    target.owner = st.st_uid;
    target.group = st.st_gid;
    return target;
}

int TakeTargetAttributes(int fd, const SaveTarget& target)
{
    if (!target.exists)
        return 0;
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return errno;
    // The owner first, since a change of owner clears the set-id bits that
    // the permissions then give back. A user may give a file to no one else,
    // and only to a group of his own: what he may not keep stays his.
    if (made.st_uid != target.owner || made.st_gid != target.group) {
        if (::fchown(fd, target.owner, target.group) != 0 && errno == EPERM)
            (void)::fchown(fd, uid_t(-1), target.group);
    }
    if (::fstat(fd, &made) != 0)
        return errno;
    if ((made.st_mode & 07777) != target.mode && ::fchmod(fd, target.mode) != 0)
        return errno;
    return 0;
}

int WriteAll(int fd, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        written += n;
    }
    return 0;
}

int ReadAll(int fd, qint64 maxBytes, QByteArray& bytes)
{
    bytes.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (bytes.size() + n > maxBytes)
            return EFBIG;
        bytes.append(buffer, n);
    }
}

int SyncFile(int fd)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return 0;
}

void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace platform
