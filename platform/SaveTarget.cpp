#include "platform/SaveTarget.h"

#include "platform/FileErrors.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <tuple>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

const char kAccessList[] = "system.posix_acl_access";
const char kDefaultAccessList[] = "system.posix_acl_default";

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

// What the file system or the user's rights do not let be copied or set.
bool Refused(int code)
{
    return code == ENOTSUP || code == EPERM || code == EACCES || code == ENODATA || code == E2BIG || code == ERANGE;
}

// A change of mode that the file system does not know (FAT, some network
// shares): their files keep what the file system gives them.
bool KeepsNoModes(int code) { return code == ENOSYS || code == ENOTSUP || code == EOPNOTSUPP; }

// Where the attributes of a file or folder held for its path only (which
// the calls on an open file refuse) are read: by its path through the
// process's own view of its descriptors, which needs no right to read it;
// where the system shows none (see DescriptorPath), through the file or
// folder opened again to read.
struct AttributeSource {
    QByteArray path;
    Descriptor open;
    int error = 0;   // why neither can be had

    ssize_t Get(const char* name, void* value, size_t size) const
    {
        return open.ok() ? ::fgetxattr(open.get(), name, value, size) : ::getxattr(path.constData(), name, value, size);
    }
    ssize_t List(char* names, size_t size) const
    {
        return open.ok() ? ::flistxattr(open.get(), names, size) : ::listxattr(path.constData(), names, size);
    }
};

// The attributes of the folder held as `folder`.
AttributeSource FolderAttributes(int folder)
{
    AttributeSource source;
    source.path = DescriptorPath(folder);
    if (source.path.isEmpty()) {
        source.open = Descriptor(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!source.open.ok())
            source.error = errno == EACCES ? kFolderAttributesUnreadable : errno;
    }
    return source;
}

// The attributes of the file the target checked: opened again by its name
// in the folder held, where no path reaches it, as long as the name still
// leads to that very file.
AttributeSource FileAttributes(const SaveTarget& target)
{
    AttributeSource source;
    source.path = DescriptorPath(target.file.get());
    if (source.path.isEmpty()) {
        source.open = OpenToRead(target.folder(), target.held.name);
        if (!source.open.ok())
            source.error = errno == EACCES ? kFileAttributesUnreadable : errno;
        else if (IdentityOf(source.open.get()) != target.identity)
            source.error = kOtherFileAtName;
    }
    return source;
}

// The attribute `name` from `source`; empty when there is none or it cannot
// be read.
QByteArray Attribute(const AttributeSource& source, const char* name)
{
    const ssize_t length = source.Get(name, nullptr, 0);
    if (length <= 0)
        return {};
    QByteArray value(length, '\0');
    const ssize_t got = source.Get(name, value.data(), size_t(value.size()));
    return got < 0 ? QByteArray() : value.left(got);
}

// Copies the access list and the "user." attributes of the file the target
// checked to the open file `fd`; an access list `fd` got from its folder that
// the old file did not have goes. What the file system or the user's rights
// do not allow is left out; 0, or the error number of a copy that failed
// otherwise (a full disk), or of the old file that cannot be read.
int CopyAttributes(const SaveTarget& target, int fd)
{
    // A file system that keeps neither (as the new file shows) has none to
    // copy, and the old file is not asked: a share in user space may answer
    // that with a failure that holds up its next calls too.
    const auto keepsNone = [fd](const char* name) {
        return ::fgetxattr(fd, name, nullptr, 0) < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP);
    };
    if (keepsNone(kAccessList) && keepsNone("user.vantora"))
        return 0;
    const AttributeSource from = FileAttributes(target);
    if (from.error != 0)
        return from.error;
    QByteArray names;
    if (const ssize_t size = from.List(nullptr, 0); size > 0) {
        names.resize(size);
        const ssize_t listed = from.List(names.data(), size_t(names.size()));
        names.truncate(listed > 0 ? listed : 0);
    }
    bool accessList = false;
    for (const QByteArray& name : names.split('\0')) {
        if (name != kAccessList && !name.startsWith("user."))
            continue;
        accessList = accessList || name == kAccessList;
        const QByteArray value = Attribute(from, name.constData());
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0 && !Refused(errno))
            return errno;
    }
    if (!accessList && ::fremovexattr(fd, kAccessList) != 0 && !Refused(errno))
        return errno;
    return 0;
}

// Whether this user may write the file held as `fd`, as the system judges it
// (0, or the error number), asked of the held file itself.
int WriteAccess(int fd)
{
    if (::faccessat(fd, "", W_OK, AT_EMPTY_PATH) == 0)
        return 0;
    // A system too old to be asked so is asked by the path to the descriptor.
    const int code = errno;
    if (code != EINVAL && code != ENOSYS)
        return code;
    const QByteArray path = DescriptorPath(fd);
    if (path.isEmpty())
        return code;
    return ::access(path.constData(), W_OK) == 0 ? 0 : errno;
}

// The access list a file made with `mode` gets in a folder whose default
// access list is `defaults` (both in the system's form: a version, then
// tag, permissions and id of each entry), as the system itself works it out:
// the owner's, the others' and the mask's permissions (the owning group's
// where there is no mask) cut by the mode; `mode` becomes the file's bits.
// Empty where the list says no more than the bits do; empty, with `mode`
// untouched, where it cannot be read.
QByteArray InheritedAccessList(QByteArray defaults, mode_t& mode)
{
    enum : quint16 { kOwner = 0x01, kUser = 0x02, kGroupOwner = 0x04, kGroup = 0x08, kMask = 0x10, kOthers = 0x20 };
    constexpr qsizetype kHeader = 4, kEntry = 8;
    if (defaults.size() < kHeader || (defaults.size() - kHeader) % kEntry != 0)
        return {};
    const auto tag = [&](qsizetype at) { return quint16(uchar(defaults[at]) | uchar(defaults[at + 1]) << 8); };
    // The entry at `at` keeps of its permissions those `allowed` (three bits).
    const auto cut = [&](qsizetype at, mode_t allowed) {
        const quint16 perm = tag(at + 2) & quint16(allowed & 7);
        defaults[at + 2] = char(perm);
        defaults[at + 3] = 0;
        return mode_t(perm);
    };
    mode_t bits = mode;
    bool more = false;
    qsizetype groupOwner = -1, mask = -1;
    for (qsizetype at = kHeader; at < defaults.size(); at += kEntry) {
        switch (tag(at)) {
        case kOwner: bits = (bits & ~0700) | cut(at, bits >> 6) << 6; break;
        case kOthers: bits = (bits & ~07) | cut(at, bits); break;
        case kGroupOwner: groupOwner = at; break;
        case kMask: mask = at; more = true; break;
        case kUser:
        case kGroup: more = true; break;
        default: return {};
        }
    }
    const qsizetype group = mask >= 0 ? mask : groupOwner;
    if (group < 0)
        return {};
    mode = (bits & ~070) | cut(group, bits >> 3) << 3;
    return more ? defaults : QByteArray();
}

// Gives a file new at its name in the folder held as `folder` what the
// system gives any new file there.
int GiveNewFileMode(int fd, int folder)
{
    mode_t mode = 0666;
    const AttributeSource source = FolderAttributes(folder);
    if (source.error != 0)
        return source.error;
    const QByteArray defaults = Attribute(source, kDefaultAccessList);
    if (defaults.isEmpty()) {
        mode &= ~CurrentUmask();
    } else if (const QByteArray inherited = InheritedAccessList(defaults, mode); !inherited.isEmpty()) {
        // The folder's list, not the umask, rules there.
        if (::fsetxattr(fd, kAccessList, inherited.constData(), size_t(inherited.size()), 0) != 0 && !Refused(errno))
            return errno;
    }
    if (::fchmod(fd, mode) != 0 && !KeepsNoModes(errno))
        return errno;
    return 0;
}

// Judges what stands at the target's name (`file`, seen as `st`; none when
// nothing does) and takes its attributes.
void Examine(SaveTarget& target, Descriptor file, const struct stat& st)
{
    target.exists = false;
    target.file = Descriptor();
    target.identity = {};
    if (!file.ok())
        return;
    if (S_ISDIR(st.st_mode)) {
        target.error = FileErrorText(EISDIR);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        target.error = NotARegularFileText();
        return;
    }
    // A file the user made read-only is not replaced behind his back, even
    // by a user whom the system would let (root); one he may not write is
    // not replaced either.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        target.error = ReadOnlyFileText();
        return;
    }
    if (const int code = WriteAccess(file.get()); code != 0) {
        target.error = FileErrorText(code);
        return;
    }
    target.exists = true;
    target.mode = st.st_mode & 07777;
    target.owner = st.st_uid;
    target.group = st.st_gid;
    target.identity = FileIdentity::Of(st);
    target.file = std::move(file);
    // A file whose attributes cannot be read cannot keep them: it is said
    // before anything is written.
    if (const int code = FileAttributes(target).error; code != 0) {
        target.error = FileErrorText(code);
        target.exists = false;
        target.file = Descriptor();
        target.identity = {};
    }
}

// How long a save waits for its turn on a folder, and how often it looks. A
// save holds its turn for the moments its files take their names (a pair
// save from before it looks at its files until it is over), far less than
// this wait on any disk that saves at all.
constexpr auto kTurnWait = std::chrono::seconds(2);
constexpr useconds_t kTurnLookUs = 200;

// The folders whose lock someone kept past a whole wait: a save into one of
// them looks for its lock once and goes on, so that a hold that never ends
// (anyone who may read a folder may lock it) delays one save, not every one.
// A folder leaves the list once a save has its lock again.
std::mutex keptFoldersGuard;
std::vector<FileIdentity> keptFolders;

// Locks the folder `names` (opened for reading) for this save's turn;
// whether it was had.
bool LockFolder(const Descriptor& names, const FileIdentity& folder)
{
    bool kept = false;
    {
        const std::lock_guard guard(keptFoldersGuard);
        kept = std::find(keptFolders.begin(), keptFolders.end(), folder) != keptFolders.end();
    }
    const auto until = std::chrono::steady_clock::now() + kTurnWait;
    for (;;) {
        if (::flock(names.get(), LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (kept || std::chrono::steady_clock::now() >= until) {
            const std::lock_guard guard(keptFoldersGuard);
            if (std::find(keptFolders.begin(), keptFolders.end(), folder) == keptFolders.end())
                keptFolders.push_back(folder);
            return false;
        }
        ::usleep(kTurnLookUs);
    }
    if (kept) {
        const std::lock_guard guard(keptFoldersGuard);
        std::erase(keptFolders, folder);
    }
    return true;
}

} // namespace

SaveTarget ResolveSaveTarget(const QString& path)
{
    SaveTarget target;
    Walk walk = WalkTo(path, true);
    target.held = std::move(walk.held);
    target.path = target.held.name.isEmpty() ? path : target.held.path();
    if (!walk.refusedLink.isEmpty())
        target.error = ForeignLinkText(walk.refusedLink);
    else if (walk.error != 0)
        target.error = FileErrorText(walk.error);
    else
        Examine(target, std::move(walk.file), walk.st);
    if (target.ok())
        CallSaveResolvedHook(target.path);
    return target;
}

void ExamineAgain(SaveTarget& target)
{
    if (!target.reached() || target.own)
        return;
    target.error.clear();
    Descriptor file(::openat(target.folder(), QFile::encodeName(target.held.name).constData(),
                             O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!file.ok() && errno != ENOENT)
        target.error = FileErrorText(errno);
    else if (file.ok() && ::fstat(file.get(), &st) != 0)
        target.error = FileErrorText(errno);
    else
        Examine(target, std::move(file), st);
}

std::vector<Descriptor> TakeTurn(std::span<SaveTarget> targets)
{
    std::vector<std::pair<FileIdentity, int>> folders;
    for (const SaveTarget& t : targets) {
        const FileIdentity id = IdentityOf(t.folder());
        if (t.reached() && id.known()
            && std::none_of(folders.begin(), folders.end(), [&](const auto& f) { return f.first == id; }))
            folders.push_back({id, t.folder()});
    }
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.device, a.first.inode) < std::tie(b.first.device, b.first.inode);
    });
    std::vector<Descriptor> locked;
    for (const auto& [id, folder] : folders) {
        Descriptor names(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (names.ok() && LockFolder(names, id))
            locked.push_back(std::move(names));
    }
    for (SaveTarget& t : targets)
        ExamineAgain(t);
    return locked;
}

SaveTarget ResolveOwnRecord(const QString& path)
{
    SaveTarget target;
    Walk walk = WalkTo(path, false);
    target.held = std::move(walk.held);
    target.path = target.held.name.isEmpty() ? path : target.held.path();
    target.own = true;
    if (!walk.refusedLink.isEmpty())
        target.error = ForeignLinkText(walk.refusedLink);
    else if (walk.error != 0)
        target.error = FileErrorText(walk.error);
    return target;
}

int TakeTargetAttributes(int fd, const SaveTarget& target)
{
    if (!target.exists)
        return target.own ? 0 : GiveNewFileMode(fd, target.folder());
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
    if (const int code = CopyAttributes(target, fd); code != 0)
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

} // namespace platform
