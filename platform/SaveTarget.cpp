#include "platform/SaveTarget.h"

#include "platform/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

// Links followed at most, as the system itself follows them.
constexpr int kMaxLinkDepth = 40;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The umask as the program started, read before any thread ran (setting it
// is the only other way to learn it): where the process's own status cannot
// be read, a new file's mode comes from it.
const mode_t kUmaskAtStart = [] {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}();

// The umask in force, as the system reports it without changing it.
mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    return kUmaskAtStart;
}

// Whether the system's rule for links in shared folders lets this user
// follow the link `link` (seen as `linkStat`) that stands in `folder`: in a
// sticky folder that others may write, only a link of this user's or of the
// folder's owner is followed.
bool MayFollow(const QString& folder, const struct stat& linkStat)
{
    struct stat st {};
    if (::stat(Native(folder).constData(), &st) != 0)
        return true;   // what cannot be seen is refused by the save itself
    const bool shared = (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH);
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == st.st_uid;
}

// Walks `path` one name at a time as the system would, following every link
// on the way (of a folder too), and returns the first one MayFollow refuses;
// empty when there is none. A name that cannot be seen ends the walk: the
// save then fails on it with the system's own reason.
QString LinkRefusedOnTheWay(const QString& path)
{
    QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QDir::currentPath();
    const auto join = [](const QString& folder, const QString& name) {
        return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    };
    int links = 0;
    while (!names.isEmpty()) {
        const QString name = names.takeFirst();
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            // `walked` holds no link, so its parent is the name's.
            walked = QFileInfo(walked).path();
            continue;
        }
        const QString next = join(walked, name);
        struct stat st {};
        if (::lstat(Native(next).constData(), &st) != 0)
            return {};
        if (!S_ISLNK(st.st_mode)) {
            walked = next;
            continue;
        }
        if (!MayFollow(walked, st))
            return next;
        if (++links > kMaxLinkDepth)
            return {};
        QByteArray leadsTo(qsizetype(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(Native(next).constData(), leadsTo.data(), size_t(leadsTo.size()));
        if (n < 0 || n >= leadsTo.size())
            return {};
        const QString target = QFile::decodeName(leadsTo.left(n));
        names = target.split(QLatin1Char('/'), Qt::SkipEmptyParts) + names;
        if (target.startsWith(QLatin1Char('/')))
            walked = QStringLiteral("/");
    }
    return {};
}

// Copies the access list and the "user." attributes of the file `from` to
// the open file `fd`. What the file system or the user's rights do not allow
// is left out; 0, or the error number of a copy that failed otherwise (a
// full disk).
int CopyAttributes(const QString& from, int fd)
{
    const QByteArray native = Native(from);
    const ssize_t size = ::llistxattr(native.constData(), nullptr, 0);
    if (size <= 0)
        return 0;
    QByteArray names(size, '\0');
    const ssize_t listed = ::llistxattr(native.constData(), names.data(), size_t(names.size()));
    if (listed <= 0)
        return 0;
    const auto refused = [](int code) {
        return code == ENOTSUP || code == EPERM || code == EACCES || code == ENODATA || code == E2BIG
               || code == ERANGE;
    };
    for (const QByteArray& name : names.left(listed).split('\0')) {
        if (name != "system.posix_acl_access" && !name.startsWith("user."))
            continue;
        const ssize_t length = ::lgetxattr(native.constData(), name.constData(), nullptr, 0);
        if (length < 0)
            continue;
        QByteArray value(length, '\0');
        const ssize_t got = ::lgetxattr(native.constData(), name.constData(), value.data(), size_t(value.size()));
        if (got < 0)
            continue;
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(got), 0) != 0 && !refused(errno))
            return errno;
    }
    return 0;
}

// The permission bits a file new at its name gets: 0666 less the umask.
mode_t NewFileMode() { return 0666 & ~CurrentUmask(); }

} // namespace

SaveTarget ResolveSaveTarget(const QString& path)
{
    SaveTarget target;
    // A link planted in a shared folder is not followed, though the system
    // may be set to follow it: the program follows the links itself.
    if (const QString link = LinkRefusedOnTheWay(path); !link.isEmpty()) {
        target.path = path;
        target.error = ForeignLinkText(link);
        return target;
    }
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
    target.device = st.st_dev;
    target.inode = st.st_ino;
    return target;
}

int TakeTargetAttributes(int fd, const SaveTarget& target)
{
    if (!target.exists)
        return ::fchmod(fd, NewFileMode()) == 0 ? 0 : errno;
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
    // The access list sets the group's bits as its mask; the bits are set
    // after it, and are the old file's again.
    if (const int code = CopyAttributes(target.path, fd); code != 0)
        return code;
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
