#include "platform/TemporaryBeside.h"

#include "platform/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// ".<name>.XXXXXX": the template the temporary's name is made from.
QString TemplateFor(const QFileInfo& target) { return QStringLiteral(".%1.XXXXXX").arg(target.fileName()); }

// Whether `name` is one the template gives for `target`'s name.
bool NamedAsTemporaryOf(const QString& name, const QString& targetName)
{
    const QString prefix = QLatin1Char('.') + targetName + QLatin1Char('.');
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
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

void RemoveStaleTemporaries(const QString& target)
{
    const QFileInfo info(target);
    const QDir folder = info.dir();
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (NamedAsTemporaryOf(name, info.fileName()))
            RemoveIfStale(folder.filePath(name));
    }
}

TemporaryBeside::TemporaryBeside(const QString& target)
{
    const QFileInfo info(target);
    RemoveStaleTemporaries(target);
    auto file = std::make_unique<QTemporaryFile>(info.dir().filePath(TemplateFor(info)));
    file->setAutoRemove(false);
    errno = 0;
    if (!file->open()) {
        error_ = FileErrorText(*file, errno);
        return;
    }
    if (::flock(file->handle(), LOCK_EX | LOCK_NB) != 0) {
        error_ = FileErrorText(errno);
        QFile::remove(file->fileName());
        return;
    }
    path_ = file->fileName();
    file_ = std::move(file);
}

TemporaryBeside::~TemporaryBeside()
{
    if (!file_)
        return;
    // Still there under its name (the save failed): removed, but only the
    // very file made here.
    struct stat own {}, named {};
    const QByteArray native = QFile::encodeName(path_);
    if (::fstat(file_->handle(), &own) == 0 && ::lstat(native.constData(), &named) == 0
        && own.st_dev == named.st_dev && own.st_ino == named.st_ino)
        ::unlink(native.constData());
    file_->close();
}

} // namespace platform
