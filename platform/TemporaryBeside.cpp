#include "platform/TemporaryBeside.h"

#include "platform/FileErrors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

// Whether `name` is one TemporaryNameOf gives for `targetName`.
bool NamedAsTemporaryOf(const QString& name, const QString& targetName)
{
    const QString prefix = TemporaryNameOf(targetName, QString());
    if (name.size() != prefix.size() + kRandomLength || !name.startsWith(prefix))
        return false;
    for (const QChar c : QStringView(name).mid(prefix.size())) {
        if (!(c.unicode() < 0x80 && c.isLetterOrNumber()))
            return false;
    }
    return true;
}

// Removes `path` when it is a stale temporary: a plain file of this user with
// one name, which no save holds locked. The lock is taken on the file itself,
// so a file replaced under the name in the meantime is not removed.
void RemoveIfStale(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat named {};
    if (::lstat(native.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()
        || named.st_nlink != 1)
        return;
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat still {};
        if (::lstat(native.constData(), &still) == 0 && still.st_dev == opened.st_dev && still.st_ino == opened.st_ino)
            ::unlink(native.constData());
    }
    ::close(fd);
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

void RemoveStaleTemporaries(const QString& target)
{
    const QFileInfo info(target);
    // Every name of the folder is compared with the exact form of a
    // temporary's name: the target's own name may hold "*", "?" or "[",
    // which no name pattern should read.
    QStringList stale;
    QDirIterator names(info.absolutePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (names.hasNext()) {
        names.next();
        if (NamedAsTemporaryOf(names.fileName(), info.fileName()))
            stale << names.filePath();
    }
    for (const QString& path : stale)
        RemoveIfStale(path);
}

TemporaryBeside::TemporaryBeside(const QString& target)
{
    const QFileInfo info(target);
    RemoveStaleTemporaries(target);
    int code = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && code == EEXIST; ++attempt) {
        const QString path = info.dir().filePath(TemporaryNameOf(info.fileName(), RandomNamePart()));
        const QByteArray native = QFile::encodeName(path);
        // Its owner's alone until it is whole: whoever else opened it now
        // would keep it open after its permissions widen.
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            code = errno;
            continue;
        }
        // Between the open and the lock, another save's sweep may take the
        // new file for a stale one: it holds the file locked for a moment,
        // and removes it. Then another name is taken; the name kept must
        // still lead to the very file locked here.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            code = errno;
            ::close(fd);
            if (code == EWOULDBLOCK) {
                code = EEXIST;
                continue;   // the sweep that holds it removes it
            }
            ::unlink(native.constData());
            break;
        }
        struct stat own {}, named {};
        if (::fstat(fd, &own) != 0 || ::lstat(native.constData(), &named) != 0 || own.st_dev != named.st_dev
            || own.st_ino != named.st_ino) {
            ::close(fd);
            code = EEXIST;
            continue;
        }
        fd_ = fd;
        path_ = path;
        return;
    }
    error_ = code == EEXIST ? NoFreeTemporaryNameText() : FileErrorText(code);
}

TemporaryBeside::~TemporaryBeside()
{
    if (fd_ < 0)
        return;
    // Still there under its name (the save failed): removed, but only the
    // very file made here.
    struct stat own {}, named {};
    const QByteArray native = QFile::encodeName(path_);
    if (::fstat(fd_, &own) == 0 && ::lstat(native.constData(), &named) == 0 && own.st_dev == named.st_dev
        && own.st_ino == named.st_ino)
        ::unlink(native.constData());
    ::close(fd_);
}

} // namespace platform
