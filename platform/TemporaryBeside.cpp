#include "platform/TemporaryBeside.h"

#include "platform/FileErrors.h"

#include <QFile>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

namespace platform {

namespace {

constexpr int kRandomLength = 6;
// The longest name a file may have, in bytes (NAME_MAX of the usual file systems).
constexpr qsizetype kMaxNameBytes = 255;
// What a long name gives up for its digest: "~" and eight hex digits.
constexpr qsizetype kDigestMarkBytes = 9;
// Names tried before a save gives up for want of a free one.
constexpr int kNameAttempts = 100;
// The tag of a save's private folder (TemporaryFolderBeside).
const QString kFolderTag = QStringLiteral("vantora-parts");
// How the files that a writer makes in a save's private folder begin.
const QString kWriterFilePrefix = QStringLiteral("tmp.");

// Whether a file or folder that shows the owner `uid` is this user's, as
// the file system of the folder swept shows him (OwnerOfNewFiles).
using OwnTest = std::function<bool(uid_t uid)>;

std::function<QString()>& NameSource()
{
    static std::function<QString()> source;
    return source;
}

// `name` as the name of its temporaries holds it, within `maxBytes` bytes
// (see TemporaryNameOf).
QString NameStem(const QString& name, qsizetype maxBytes)
{
    const QByteArray encoded = QFile::encodeName(name);
    if (encoded.size() <= maxBytes)
        return name;
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(encoded, QCryptographicHash::Sha256).toHex().left(kDigestMarkBytes - 1));
    // Whole characters only: a letter's bytes, or a surrogate pair, are never split.
    QString stem;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const qsizetype size = QFile::encodeName(name.mid(i, length)).size();
        if (bytes + size > maxBytes - kDigestMarkBytes)
            break;
        stem += name.mid(i, length);
        bytes += size;
        i += length;
    }
    return stem + QLatin1Char('~') + digest;
}

// Whether `name` is one TemporaryNameOf gives for `targetName` with `tag`.
bool NamedAsTemporaryOf(const QString& name, const QString& targetName,
                        const QString& tag = QStringLiteral("vantora"), qsizetype nameLimit = kMaxNameBytes)
{
    const QString prefix = TemporaryNameOf(targetName, QString(), tag, nameLimit);
    if (name.size() != prefix.size() + kRandomLength || !name.startsWith(prefix))
        return false;
    for (const QChar c : QStringView(name).mid(prefix.size())) {
        if (!(c.unicode() < 0x80 && c.isLetterOrNumber()))
            return false;
    }
    return true;
}

// Whether every name of the file `st` is among `names` of the folder held as
// `folder` and is one the saves of `target` give: the target's own, or one of
// its temporaries' (".<name>.vantora-", ".new-" or ".old-"). A save stopped
// while it moved aside a file of the target's that had another name leaves
// such a file; a file with a name of any other kind is someone's.
bool NamedOnlyBySaves(int folder, const QStringList& names, const QString& target, const struct stat& st)
{
    nlink_t ours = 0;
    for (const QString& name : names) {
        const bool saves = name == target || NamedAsTemporaryOf(name, target, QStringLiteral("vantora"), NameLimitIn(folder))
                           || NamedAsTemporaryOf(name, target, QStringLiteral("new"))
                           || NamedAsTemporaryOf(name, target, QStringLiteral("old"));
        if (saves && IdentityAt(folder, name) == FileIdentity::Of(st))
            ++ours;
    }
    return ours == st.st_nlink;
}

// Removes `name` (one of `names`) from the folder held as `folder` when it is
// a stale temporary of `target` that no save holds locked: a plain file of
// this user (`own`) with one name; or a plain file, whoever's, with more names, all of
// them those the saves of `target` give, which loses only this one (a save
// stopped as it moved aside a file with a second name, such as the old file
// of a study that root saved for its owner). The lock is taken on the file
// itself, and the very file locked is the one removed, so a file put at the
// name in the meantime stays. A file of another user's with one name goes
// only where `theSaves` shows it is a save's. On a file system that removes
// no file held open (InUserSpace) the file is closed once it is known to be
// stale, and then removed by its identity.
void RemoveIfStale(int folder, const QString& name, const QStringList& names, const QString& target,
                   const StaleTest& theSaves, const OwnTest& own)
{
    Descriptor file = OpenToRead(folder, name);
    struct stat st {};
    if (!file.ok() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // A file system in user space may show a count of names it kept from
    // before: the count is asked of the file system itself.
    struct statx now {};
    if (::statx(file.get(), "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_NLINK, &now) == 0 && (now.stx_mask & STATX_NLINK))
        st.st_nlink = now.stx_nlink;
    if (st.st_nlink != 1 ? !NamedOnlyBySaves(folder, names, target, st)
                         : !own(st.st_uid) && !(theSaves && theSaves(file.get(), st)))
        return;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (InUserSpace(folder))
        file = Descriptor();
    RemoveChecked(folder, name, FileIdentity::Of(st), target);
}

// Removes the empty folder at `name` in `folder`, but only while it is the
// folder `self`: it first takes a name of its own (a private folder's of
// `target`, which the sweep removes should the program stop right there),
// where it is checked; another folder found there in its place goes back.
void RemoveFolderChecked(int folder, const QString& name, const FileIdentity& self, const QString& target)
{
    if (IdentityAt(folder, name) != self)
        return;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString aside = TemporaryNameOf(target, RandomNamePart(), kFolderTag, NameLimitIn(folder));
        const int code = MoveToFreeName(folder, name, aside);
        if (code == EEXIST)
            continue;
        if (code != 0)
            return;
        if (IdentityAt(folder, aside) == self)
            RemoveIn(folder, aside, AT_REMOVEDIR);
        else
            MoveToFreeName(folder, aside, name);
        return;
    }
}

// The names in the private folder open as `self` of the files a killed
// writer left there: regular files of this user (`own`) with one name,
// under the writer's own names, and empty, since the writer removes each as
// soon as it has made it; on a share in user space, which removes no file
// held open (InUserSpace), they keep what the writer wrote. None where it
// holds anything else.
std::optional<QStringList> LeftByWriter(int self, const OwnTest& own)
{
    const QStringList names = NamesIn(self);
    const bool keptWhole = InUserSpace(self);
    for (const QString& name : names) {
        struct stat st {};
        if (!name.startsWith(kWriterFilePrefix) || StatAt(self, name, st) != 0 || !S_ISREG(st.st_mode)
            || !own(st.st_uid) || st.st_nlink != 1 || (st.st_size != 0 && !keptWhole))
            return std::nullopt;
    }
    return names;
}

// Removes `name` from the folder held as `folder` when it is a stale private
// folder of a save of `target`: a folder of this user's (`own`), which no
// save holds locked and which holds nothing but what a killed writer leaves
// (LeftByWriter). In user space it is closed before it is moved aside.
void RemoveIfStaleFolder(int folder, const QString& name, const QString& target, const OwnTest& own)
{
    Descriptor self(
        ::openat(folder, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!self.ok() || ::fstat(self.get(), &st) != 0 || !S_ISDIR(st.st_mode) || !own(st.st_uid)
        || ::flock(self.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    const std::optional<QStringList> left = LeftByWriter(self.get(), own);
    if (!left)
        return;
    for (const QString& file : *left)
        RemoveIn(self.get(), file);
    if (InUserSpace(folder))
        self = Descriptor();
    RemoveFolderChecked(folder, name, FileIdentity::Of(st), target);
}

} // namespace

QString RandomNamePart()
{
    if (NameSource())
        return NameSource()();
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString part;
    for (int i = 0; i < kRandomLength; ++i)
        part += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return part;
}

QString TemporaryNameOf(const QString& targetName, const QString& randomPart, const QString& tag, qsizetype nameLimit)
{
    const QString ending = QLatin1Char('.') + tag + QLatin1Char('-');
    const qsizetype room = std::min(nameLimit, kMaxNameBytes) - 1 - QFile::encodeName(ending).size() - kRandomLength;
    return QLatin1Char('.') + NameStem(targetName, room) + ending + randomPart;
}

void SetTemporaryNameSource(std::function<QString()> source) { NameSource() = std::move(source); }

qsizetype NameLimitIn(int folder)
{
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    // A limit too small for a temporary's own ending is no limit to go by.
    return limit >= 64 && limit < kMaxNameBytes ? qsizetype(limit) : kMaxNameBytes;
}

bool RemoveStaleTemporaries(int folder, const QString& targetName, const StaleTest& theSaves, bool targetSettled)
{
    // Every name of the folder is compared with the exact form of a
    // temporary's name: the target's own name may hold "*", "?" or "[",
    // which no name pattern should read.
    const QStringList names = NamesIn(folder);
    const qsizetype limit = NameLimitIn(folder);
    // This user as the file system shows him, asked only of a leftover that
    // shows someone else.
    std::optional<uid_t> shown;
    const OwnTest own = [&](uid_t uid) {
        if (uid == ::geteuid())
            return true;
        if (!shown)
            shown = OwnerOfNewFiles(folder, targetName);
        return uid == *shown;
    };
    // A share in user space may replace a file by removing it first, then
    // renaming the new one onto its name (smbnetfs): a connection lost in
    // between leaves no file at the name and its content in the temporary
    // alone, which is then kept, until a file stands at the name again.
    struct stat st {};
    const bool targetMissing = !targetSettled && InUserSpace(folder) && StatAt(folder, targetName, st) == ENOENT;
    bool kept = false;
    for (const QString& name : names) {
        if (NamedAsTemporaryOf(name, targetName, QStringLiteral("vantora"), limit)) {
            if (targetMissing)
                kept = true;
            else
                RemoveIfStale(folder, name, names, targetName, theSaves, own);
        } else if (NamedAsTemporaryOf(name, targetName, kFolderTag, limit)) {
            RemoveIfStaleFolder(folder, name, targetName, own);
        }
    }
    return kept;
}

uid_t OwnerOfNewFiles(int folder, const QString& targetName)
{
    if (!InUserSpace(folder))
        return ::geteuid();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString name = TemporaryNameOf(targetName, RandomNamePart(), QStringLiteral("vantora"), NameLimitIn(folder));
        Descriptor made(::openat(folder, QFile::encodeName(name).constData(),
                                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!made.ok() && errno == EEXIST)
            continue;
        struct stat st {};
        if (!made.ok() || ::fstat(made.get(), &st) != 0)
            return ::geteuid();
        made = Descriptor();
        RemoveChecked(folder, name, FileIdentity::Of(st), targetName);
        return st.st_uid;
    }
    return ::geteuid();
}

void RemoveStaleTemporaries(const QString& target)
{
    const Walk walk = WalkTo(target, false);
    if (walk.held.folder.ok() && !walk.held.name.isEmpty())
        RemoveStaleTemporaries(walk.held.folder.get(), walk.held.name);
}

TemporaryBeside::TemporaryBeside(const HeldName& target)
    : folder_(target.folder.Duplicate()), folderPath_(target.folderPath), target_(target.name)
{
    if (!folder_.ok()) {
        error_ = FileErrorText(errno);
        return;
    }
    keptLeftovers_ = RemoveStaleTemporaries(folder_.get(), target_);
    int code = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && code == EEXIST; ++attempt) {
        const QString name = TemporaryNameOf(target_, RandomNamePart(), QStringLiteral("vantora"), NameLimitIn(folder_.get()));
        const QByteArray native = QFile::encodeName(name);
        // Its owner's alone until it is whole: whoever else opened it now
        // would keep it open after its permissions widen.
        Descriptor file(::openat(folder_.get(), native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.ok()) {
            code = errno;
            continue;
        }
        // Between the open and the lock, another save's sweep may take the
        // new file for a stale one: it holds the file locked for a moment,
        // and removes it. Then another name is taken; the name kept must
        // still lead to the very file locked here.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            code = errno;
            if (code == EWOULDBLOCK) {
                code = EEXIST;
                continue;   // the sweep that holds it removes it
            }
            const FileIdentity made = IdentityOf(file.get());
            file = Descriptor();
            RemoveChecked(folder_.get(), name, made, target_);
            break;
        }
        const FileIdentity own = IdentityOf(file.get());
        if (!own.known() || IdentityAt(folder_.get(), name) != own) {
            code = EEXIST;
            continue;
        }
        file_ = std::move(file);
        name_ = name;
        identity_ = own;
        return;
    }
    error_ = code == EEXIST ? NoFreeTemporaryNameText() : FileErrorText(CauseInFolder(folder_.get(), code));
}

TemporaryBeside::~TemporaryBeside()
{
    // Still there under its name (the save failed): removed, but only the
    // very file made here, closed first (a file system in user space may
    // remove no file held open).
    file_ = Descriptor();
    if (!name_.isEmpty())
        RemoveChecked(folder_.get(), name_, identity_, target_);
}

QString TemporaryBeside::path() const { return HeldName{Descriptor(), folderPath_, name_}.path(); }


TemporaryFolderBeside::TemporaryFolderBeside(const HeldName& target)
    : folder_(target.folder.Duplicate()), target_(target.name)
{
    if (!folder_.ok()) {
        error_ = FileErrorText(errno);
        return;
    }
    int code = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && code == EEXIST; ++attempt) {
        const QString name = TemporaryNameOf(target_, RandomNamePart(), kFolderTag, NameLimitIn(folder_.get()));
        const QByteArray native = QFile::encodeName(name);
        if (::mkdirat(folder_.get(), native.constData(), 0700) != 0) {
            code = errno;
            continue;
        }
        // As with a temporary file, another save's sweep may take the new
        // folder for a stale one before it is locked, or another user may
        // put his own at its name: then another name is taken.
        Descriptor self(::openat(folder_.get(), native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!self.ok()) {
            code = errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? EEXIST : errno;
            continue;
        }
        // Another user's folder put at its name is not taken; in user space
        // the folder made shows the owner the file system gives this user.
        if (::fstat(self.get(), &st) != 0
            || (st.st_uid != ::geteuid() && st.st_uid != OwnerOfNewFiles(folder_.get(), target_))) {
            code = EEXIST;
            continue;
        }
        // A file system that locks no folders leaves it unlocked: no sweep
        // takes it then, since none can lock it either.
        if (::flock(self.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            code = EEXIST;
            continue;
        }
        if (IdentityAt(folder_.get(), name) != FileIdentity::Of(st)) {
            code = EEXIST;
            continue;
        }
        self_ = std::move(self);
        name_ = name;
        identity_ = FileIdentity::Of(st);
        owner_ = st.st_uid;
        return;
    }
    error_ = code == EEXIST ? NoFreeTemporaryNameText() : FileErrorText(CauseInFolder(folder_.get(), code));
}

TemporaryFolderBeside::~TemporaryFolderBeside()
{
    if (!self_.ok())
        return;
    // Whatever the writer left in it is the save's own: no one else can
    // write there. The folder is closed before it is moved aside to go.
    for (const QString& name : NamesIn(self_.get())) {
        struct stat st {};
        if (StatAt(self_.get(), name, st) == 0 && S_ISREG(st.st_mode) && st.st_uid == owner_)
            RemoveIn(self_.get(), name);
    }
    self_ = Descriptor();
    RemoveFolderChecked(folder_.get(), name_, identity_, target_);
}

} // namespace platform
