#include "platform/SaveFolder.h"

#include "platform/FileErrors.h"
#include "platform/TemporaryBeside.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace {

// Links followed at most, as the system itself follows them.
constexpr int kMaxLinkDepth = 40;
// Names tried for a file set aside before it is removed.
constexpr int kAsideAttempts = 100;
// How often, and how long apart, a call a file system in user space answers
// with EBUSY is tried (a second in all).
constexpr int kBusyAttempts = 50;
constexpr useconds_t kBusyWaitUs = 20000;

QByteArray Native(const QString& name) { return QFile::encodeName(name); }

QString Join(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Whether the rule for links in shared folders lets this user follow a link
// (seen as `link`) that stands in the folder held as `folder`: in a sticky
// folder that others may write, only a link of this user's or of the
// folder's owner is followed.
bool MayFollow(int folder, const struct stat& link)
{
    struct stat st {};
    if (::fstat(folder, &st) != 0)
        return false;
    const bool shared = (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == st.st_uid;
}

// Where a walk starts: the root, or the current folder for a relative path;
// the one path the save hands the system as it is.
Descriptor WalkStart(bool absolute)
{
    return Descriptor(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

bool NoSuchCall(int code) { return code == EINVAL || code == ENOSYS || code == ENOTSUP || code == EOPNOTSUPP; }

// `call` (0, or -1 with errno) made in the folder held as `folder`; 0 or errno.
template <typename Call>
int TriedWhileBusy(int folder, const Call& call)
{
    for (int attempt = 1;; ++attempt) {
        if (call() == 0)
            return 0;
        const int code = errno;
        if (code != EBUSY || attempt == kBusyAttempts || !InUserSpace(folder))
            return code;
        ::usleep(kBusyWaitUs);
    }
}

std::function<void(const QString&)>& ResolvedHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

Descriptor::~Descriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

Descriptor Descriptor::Duplicate() const
{
    return Descriptor(fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1);
}

QByteArray DescriptorPath(int fd)
{
    // The path must reach the very file: a /proc that is missing, or some
    // other file system mounted there, shows none.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || FileIdentity::Of(st) != IdentityOf(fd))
        return {};
    return path;
}

QString FolderPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString NamePart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString PathBeside(const QString& path, const QString& name) { return Join(FolderPart(path), name); }

QString HeldName::path() const { return Join(folderPath, name); }

Walk WalkTo(const QString& path, bool followLast)
{
    Walk walk;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    Descriptor at = WalkStart(absolute);
    QString walked = absolute ? QStringLiteral("/") : QDir::currentPath();
    if (!at.ok()) {
        walk.error = errno;
        return walk;
    }
    QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int links = 0;
    for (;;) {
        if (names.isEmpty()) {
            // The path names a folder ("/", "a/.."): held, with no name in it.
            walk.held = {std::move(at), walked, QString()};
            walk.error = EISDIR;
            return walk;
        }
        const QString name = names.takeFirst();
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            // `walked` holds no link, so its parent is the folder's.
            Descriptor up(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!up.ok()) {
                walk.error = errno;
                return walk;
            }
            at = std::move(up);
            walked = FolderPart(walked);
            continue;
        }
        const bool last = names.isEmpty();
        Descriptor next(::openat(at.get(), Native(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next.ok()) {
            const int code = errno;
            if (code == ENOENT && last) {
                walk.held = {std::move(at), walked, name};
                return walk;
            }
            walk.error = code;
            return walk;
        }
        struct stat st {};
        if (::fstat(next.get(), &st) != 0) {
            walk.error = errno;
            return walk;
        }
        if (S_ISLNK(st.st_mode) && (!last || followLast)) {
            if (!MayFollow(at.get(), st)) {
                walk.refusedLink = Join(walked, name);
                return walk;
            }
            if (++links > kMaxLinkDepth) {
                walk.error = ELOOP;
                return walk;
            }
            // The link read is the very one checked: it is held open.
            QByteArray leadsTo(qsizetype(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
            const ssize_t n = ::readlinkat(next.get(), "", leadsTo.data(), size_t(leadsTo.size()));
            if (n <= 0 || n >= leadsTo.size()) {
                walk.error = n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG;
                return walk;
            }
            const QString target = QFile::decodeName(leadsTo.left(n));
            names = target.split(QLatin1Char('/'), Qt::SkipEmptyParts) + names;
            if (target.startsWith(QLatin1Char('/'))) {
                at = WalkStart(true);
                walked = QStringLiteral("/");
                if (!at.ok()) {
                    walk.error = errno;
                    return walk;
                }
            }
            continue;
        }
        if (last) {
            walk.held = {std::move(at), walked, name};
            walk.file = std::move(next);
            walk.st = st;
            return walk;
        }
        if (!S_ISDIR(st.st_mode)) {
            walk.error = ENOTDIR;
            return walk;
        }
        at = std::move(next);
        walked = Join(walked, name);
    }
}

Descriptor HoldFolder(const QString& path, int& error)
{
    Walk walk = WalkTo(path, true);
    error = 0;
    if (walk.error == EISDIR && walk.held.name.isEmpty() && walk.held.folder.ok())
        return std::move(walk.held.folder);
    if (!walk.refusedLink.isEmpty())
        error = ELOOP;
    else if (walk.error != 0)
        error = walk.error;
    else if (!walk.file.ok())
        error = ENOENT;
    else if (!S_ISDIR(walk.st.st_mode))
        error = ENOTDIR;
    return error == 0 ? std::move(walk.file) : Descriptor();
}

int StatAt(int folder, const QString& name, struct stat& st)
{
    return ::fstatat(folder, Native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

FileIdentity IdentityAt(int folder, const QString& name)
{
    struct stat st {};
    return StatAt(folder, name, st) == 0 ? FileIdentity::Of(st) : FileIdentity();
}

FileIdentity IdentityOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? FileIdentity::Of(st) : FileIdentity();
}

Descriptor OpenToRead(int folder, const QString& name)
{
    return Descriptor(::openat(folder, Native(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

bool InUserSpace(int folder)
{
    struct statfs fs {};
    return ::fstatfs(folder, &fs) == 0 && fs.f_type == FUSE_SUPER_MAGIC;
}

int RenameIn(int folder, const QString& from, const QString& to)
{
    const QByteArray source = Native(from);
    const QByteArray target = Native(to);
    return TriedWhileBusy(folder, [&] { return ::renameat(folder, source.constData(), folder, target.constData()); });
}

int RemoveIn(int folder, const QString& name, int flags)
{
    const QByteArray native = Native(name);
    return TriedWhileBusy(folder, [&] { return ::unlinkat(folder, native.constData(), flags); });
}

void SyncFolder(int folder)
{
    const Descriptor names(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (names.ok())
        ::fsync(names.get());
}

QStringList NamesIn(int folder)
{
    QStringList names;
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << QFile::decodeName(name);
    }
    ::closedir(listing);
    return names;
}

int MoveToFreeName(int folder, const QString& from, const QString& to)
{
    const QByteArray source = Native(from);
    const QByteArray target = Native(to);
    if (::renameat2(folder, source.constData(), folder, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!NoSuchCall(errno))
        return errno;
    // A file system that cannot rename so: a second name, then the first
    // goes; one without second names either (a network share), or in user
    // space, where a second name may show another file: a plain rename onto
    // the name found free just before.
    if (!InUserSpace(folder)) {
        if (::linkat(folder, source.constData(), folder, target.constData(), 0) == 0) {
            ::unlinkat(folder, source.constData(), 0);
            return 0;
        }
        if (errno != EPERM && errno != EMLINK && !NoSuchCall(errno))
            return errno;
    }
    struct stat st {};
    if (StatAt(folder, to, st) == 0)
        return EEXIST;
    return RenameIn(folder, from, to);
}

int RemoveChecked(int folder, const QString& name, const FileIdentity& file, const QString& owner)
{
    struct stat st {};
    if (const int code = StatAt(folder, name, st); code != 0)
        return code;
    if (FileIdentity::Of(st) != file)
        return kOtherFileAtName;
    for (int attempt = 0; attempt < kAsideAttempts; ++attempt) {
        // A name no one else knows, of the form the sweep of `owner`'s
        // temporaries removes, should the program stop right here.
        const QString aside = TemporaryNameOf(owner, RandomNamePart(), QStringLiteral("vantora"), NameLimitIn(folder));
        const int code = MoveToFreeName(folder, name, aside);
        if (code == EEXIST)
            continue;
        if (code != 0)
            return code;
        if (IdentityAt(folder, aside) == file) {
            const int removed = RemoveIn(folder, aside);
            return removed == ENOENT ? 0 : removed;
        }
        // Another file took the name between the look and the move: it goes
        // back where it was.
        MoveToFreeName(folder, aside, name);
        return kOtherFileAtName;
    }
    return EEXIST;
}

int RenameChecked(int folder, const QString& from, const QString& to, const FileIdentity& file,
                  const FileIdentity& replaced)
{
    if (!replaced.known()) {
        if (const int code = MoveToFreeName(folder, from, to); code != 0)
            return code;
        if (IdentityAt(folder, to) == file)
            return 0;
        MoveToFreeName(folder, to, from);
        return kOtherFileAtName;
    }
    const QByteArray source = Native(from);
    const QByteArray target = Native(to);
    if (::renameat2(folder, source.constData(), folder, target.constData(), RENAME_EXCHANGE) == 0) {
        const FileIdentity left = IdentityAt(folder, from);
        if (IdentityAt(folder, to) == file && left == replaced) {
            // What the name held before is removed; should that fail, it
            // is left beside, under a name of the save's.
            RemoveChecked(folder, from, replaced, to);
            return 0;
        }
        if (IdentityAt(folder, to) == file && !left.known()) {
            // What the name held was removed from `from` at once, by whoever
            // may remove it there (its owner, in a shared folder): the file
            // has its name, and nothing is left to exchange back or remove.
            return 0;
        }
        ::renameat2(folder, target.constData(), folder, source.constData(), RENAME_EXCHANGE);
        return kOtherFileAtName;
    }
    if (!NoSuchCall(errno))
        return errno;
    if (IdentityAt(folder, from) != file || IdentityAt(folder, to) != replaced)
        return kOtherFileAtName;
    return RenameIn(folder, from, to);
}

int CauseInFolder(int folder, int code)
{
    if (code != ENOENT && code != kOtherFileAtName)
        return code;
    struct stat st {};
    // A file system in user space may answer for a removed folder that it
    // knows it no more, or still count its links.
    if (::fstat(folder, &st) != 0)
        return errno == ENOENT || errno == ESTALE ? kFolderRemoved : code;
    if (st.st_nlink == 0)
        return kFolderRemoved;
    // The system itself marks the name of a removed folder, whatever the
    // file system counts; that name is only believed where nothing at it
    // now is that folder.
    char shown[PATH_MAX];
    const QByteArray held = "/proc/self/fd/" + QByteArray::number(folder);
    const ssize_t length = ::readlink(held.constData(), shown, sizeof shown);
    const QByteArray mark = " (deleted)";
    if (length <= 0 || length >= ssize_t(sizeof shown) || !QByteArray(shown, length).endsWith(mark))
        return code;
    const QByteArray path = QByteArray(shown, length - mark.size());
    struct stat there {};
    if (::stat(path.constData(), &there) != 0 || there.st_dev != st.st_dev || there.st_ino != st.st_ino)
        return kFolderRemoved;
    return code;
}

int CauseForTemporary(int folder, const QString& temporary, int code)
{
    code = CauseInFolder(folder, code);
    struct stat st {};
    if ((code == ENOENT || code == kOtherFileAtName) && StatAt(folder, temporary, st) == ENOENT)
        return kTemporaryTakenAway;
    return code;
}

QByteArray SteadyPath(const HeldName& folder, const QString& name)
{
    const uid_t user = ::geteuid();
    const auto trusted = [user](const struct stat& st) { return st.st_uid == user || st.st_uid == 0; };
    // Whether no one untrusted may change the name in `folder` (seen as `at`)
    // of what is seen as `next`.
    const auto steady = [&](const struct stat& at, const struct stat& next) {
        const bool othersWrite = at.st_mode & (S_IWGRP | S_IWOTH);
        return trusted(at) && (!othersWrite || ((at.st_mode & S_ISVTX) && trusted(next)));
    };
    if (!folder.folderPath.startsWith(QLatin1Char('/')))
        return {};
    Descriptor at(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat atStat {};
    if (!at.ok() || ::fstat(at.get(), &atStat) != 0)
        return {};
    for (const QString& step : folder.folderPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // The folder's path as walked holds no link, nor "." or "..".
        Descriptor next(::openat(at.get(), Native(step).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat nextStat {};
        if (!next.ok() || ::fstat(next.get(), &nextStat) != 0 || !steady(atStat, nextStat))
            return {};
        at = std::move(next);
        atStat = nextStat;
    }
    // The save's own files in it are this user's.
    struct stat own {};
    own.st_uid = user;
    if (FileIdentity::Of(atStat) != IdentityOf(folder.folder.get()) || !steady(atStat, own))
        return {};
    return Native(Join(folder.folderPath, name));
}

void SetSaveResolvedHook(std::function<void(const QString& path)> hook) { ResolvedHook() = std::move(hook); }

void CallSaveResolvedHook(const QString& path)
{
    if (ResolvedHook())
        ResolvedHook()(path);
}

} // namespace platform
