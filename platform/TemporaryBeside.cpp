#include "platform/TemporaryBeside.h"

#include "platform/FileErrors.h"

#include <QFile>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kRandomLength = 6;
// The longest name a file may have, in bytes (NAME_MAX of the usual file systems).
constexpr qsizetype kMaxNameBytes = 255;
// What a long name gives up for its digest: "~" and eight hex digits.
constexpr qsizetype kDigestMarkBytes = 9;
// Names tried before a save gives up for want of a free one.
constexpr int kNameAttempts = 100;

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
                        const QString& tag = QStringLiteral("vantora"))
{
    const QString prefix = TemporaryNameOf(targetName, QString(), tag);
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
        const bool saves = name == target || NamedAsTemporaryOf(name, target)
                           || NamedAsTemporaryOf(name, target, QStringLiteral("new"))
                           || NamedAsTemporaryOf(name, target, QStringLiteral("old"));
        if (saves && IdentityAt(folder, name) == FileIdentity::Of(st))
            ++ours;
    }
    return ours == st.st_nlink;
}

// Removes `name` (one of `names`) from the folder held as `folder` when it is
// a stale temporary of `target` that no save holds locked: a plain file of
// this user with one name; or a plain file, whoever's, with more names, all of
// them those the saves of `target` give, which loses only this one (a save
// stopped as it moved aside a file with a second name, such as the old file
// of a study that root saved for its owner). The lock is taken on the file
// itself, and the very file locked is the one removed, so a file put at the
// name in the meantime stays. A file of another user's with one name goes
// only where `theSaves` shows it is a save's.
void RemoveIfStale(int folder, const QString& name, const QStringList& names, const QString& target,
                   const StaleTest& theSaves)
{
    const Descriptor file = OpenToRead(folder, name);
    struct stat st {};
    if (!file.ok() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (st.st_nlink != 1 ? !NamedOnlyBySaves(folder, names, target, st)
                         : st.st_uid != ::geteuid() && !(theSaves && theSaves(file.get(), st)))
        return;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0)
        RemoveChecked(folder, name, FileIdentity::Of(st), target);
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

QString TemporaryNameOf(const QString& targetName, const QString& randomPart, const QString& tag)
{
    const QString ending = QLatin1Char('.') + tag + QLatin1Char('-');
    const qsizetype room = kMaxNameBytes - 1 - QFile::encodeName(ending).size() - kRandomLength;
    return QLatin1Char('.') + NameStem(targetName, room) + ending + randomPart;
}

void SetTemporaryNameSource(std::function<QString()> source) { NameSource() = std::move(source); }

void RemoveStaleTemporaries(int folder, const QString& targetName, const StaleTest& theSaves)
{
    // Every name of the folder is compared with the exact form of a
    // temporary's name: the target's own name may hold "*", "?" or "[",
    // which no name pattern should read.
    const QStringList names = NamesIn(folder);
    for (const QString& name : names)
        if (NamedAsTemporaryOf(name, targetName))
            RemoveIfStale(folder, name, names, targetName, theSaves);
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
    RemoveStaleTemporaries(folder_.get(), target_);
    int code = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && code == EEXIST; ++attempt) {
        const QString name = TemporaryNameOf(target_, RandomNamePart());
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
            RemoveChecked(folder_.get(), name, IdentityOf(file.get()), target_);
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
    error_ = code == EEXIST ? NoFreeTemporaryNameText() : FileErrorText(code);
}

TemporaryBeside::~TemporaryBeside()
{
    // Still there under its name (the save failed): removed, but only the
    // very file made here.
    if (file_.ok())
        RemoveChecked(folder_.get(), name_, identity_, target_);
}

QString TemporaryBeside::path() const { return HeldName{Descriptor(), folderPath_, name_}.path(); }

} // namespace platform
