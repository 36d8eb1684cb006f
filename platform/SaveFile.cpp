#include "platform/SaveFile.h"

#include "platform/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SaveResult SaveFile(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    // Unbuffered, so that every write reaches the file here and is checked:
    // with Qt's own buffer the last part is written by commit(), which renames
    // the temporary file over the old one even when that write failed. The
    // cause of a failure is told by the error number the failing call left.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, FileErrorText(file, errno)};
    const auto fail = [&file](const QString& reason) {
        file.cancelWriting();
        return SaveResult{false, reason};
    };
    // A write that stops short (the disk filled up, a file-size limit) is
    // tried again for the rest, which then gives the system's reason. Each
    // round writes at least one byte, so there are at most as many rounds as
    // bytes.
    qint64 written = 0;
    while (written < contents.size()) {
        errno = 0;
        const qint64 n = file.write(contents.constData() + written, contents.size() - written);
        if (n <= 0)
            return fail(FileErrorText(file, errno));
        written += n;
    }
    // commit() syncs too but ignores the outcome; a file system that reports
    // a full disk only when the data goes out must not pass as success.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(FileErrorText(errno));
    errno = 0;
    if (!file.commit())
        return {false, FileErrorText(file, errno)};
    return {true, {}};
}

void RemoveInterruptedSaves(const QString& folder, const QStringList& fileNames)
{
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    for (const QString& name : fileNames) {
        const QStringList found = dir.entryList({name + QStringLiteral(".??????")},
                                                QDir::Files | QDir::Hidden | QDir::System
                                                    | QDir::CaseSensitive);
        for (const QString& leftover : found)
            if (leftover.startsWith(name) && suffix.match(leftover.mid(name.size())).hasMatch())
                QFile::remove(dir.filePath(leftover));
    }
}

// ---------------------------------------------------------------- together

namespace {

SaveTogetherHook& Hook()
{
    static SaveTogetherHook hook;
    return hook;
}

bool StepAllowed(SaveTogetherStep step, int index)
{
    return !Hook() || Hook()(step, index);
}

QString SystemError(int code) { return FileErrorText(code); }

QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

// One file of a save together: its new content goes to `fresh`, its old one
// is kept as `old` (when it existed) until the save is over.
struct PlannedFile {
    QString target;
    QString fresh;
    QString old;
    bool existed = false;
};

// A name beside `target` that is not taken: ".<name>.<tag>-XXXXXX".
QString FreeSiblingName(const QString& target, const QString& tag)
{
    const QFileInfo info(target);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        const QString name = info.dir().filePath(QStringLiteral(".%1.%2-%3").arg(info.fileName(), tag, suffix));
        if (!QFileInfo::exists(name))
            return name;
    }
    return {};
}

// Writes `bytes` as a new file `path` (which must not exist), every write
// checked, synced; `mode` gives its permissions. On failure nothing is left.
bool WriteNewFile(const QString& path, const QByteArray& bytes, mode_t mode, QString& error)
{
    const QByteArray native = NativePath(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        error = SystemError(errno);
        return false;
    }
    const auto fail = [&](int code) {
        ::close(fd);
        ::unlink(native.constData());
        error = SystemError(code);
        return false;
    };
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            return fail(ENOSPC);
        written += n;
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(native.constData());
        error = SystemError(code);
        return false;
    }
    return true;
}

// Makes `copy` a second name of `target` (or, where the file system has no
// hard links, a copy of it).
bool KeepOldCopy(const QString& target, const QString& copy, QString& error)
{
    if (::link(NativePath(target).constData(), NativePath(copy).constData()) == 0)
        return true;
    QFile old(target);
    errno = 0;
    if (!old.open(QIODevice::ReadOnly)) {
        error = FileErrorText(old, errno);
        return false;
    }
    const QByteArray bytes = old.readAll();
    if (old.error() != QFileDevice::NoError) {
        error = FileErrorText(old, errno);
        return false;
    }
    return WriteNewFile(copy, bytes, 0600, error);
}

void SyncFolder(const QString& folder)
{
    const int fd = ::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void SyncFoldersOf(const std::vector<PlannedFile>& plan)
{
    QStringList done;
    for (const PlannedFile& f : plan) {
        const QString folder = QFileInfo(f.target).absolutePath();
        if (!done.contains(folder)) {
            SyncFolder(folder);
            done << folder;
        }
    }
}

const QString kPrepared = QStringLiteral("prepared");
const QString kCommitted = QStringLiteral("committed");

// The journal: its state on the first line, then a line per file: the path,
// and the random parts of the names of its temporary files beside it
// (".<name>.new-XXXXXX", ".<name>.old-XXXXXX"; none when there was no file),
// separated by tabs. It is kept short, since it is written under the same
// limits as the files; a path's "%", tab and line ends are written as %XX.
QByteArray JournalPath(const QString& path)
{
    QByteArray bytes = path.toUtf8();
    bytes.replace("%", "%25").replace("\t", "%09").replace("\n", "%0A").replace("\r", "%0D");
    return bytes;
}

QByteArray JournalBytes(const QString& state, const std::vector<PlannedFile>& plan)
{
    QByteArray bytes = state.toUtf8() + '\n';
    for (const PlannedFile& f : plan)
        bytes += JournalPath(f.target) + '\t' + f.fresh.right(6).toUtf8() + '\t'
                 + (f.old.isEmpty() ? QByteArray() : f.old.right(6).toUtf8()) + '\n';
    return bytes;
}

bool RemoveFileIfThere(const QString& path)
{
    return path.isEmpty() || ::unlink(NativePath(path).constData()) == 0 || errno == ENOENT;
}

} // namespace

void SetSaveTogetherHook(SaveTogetherHook hook) { Hook() = std::move(hook); }

SaveTogetherResult SaveFilesTogether(const std::vector<std::pair<QString, QByteArray>>& files,
                                     const QString& journalPath)
{
    SaveTogetherResult result;
    if (files.size() == 1) {
        const SaveResult saved = SaveFile(files.front().first, files.front().second);
        result.ok = saved.ok;
        result.error = saved.error;
        return result;
    }
    std::vector<PlannedFile> plan;
    for (const auto& [path, bytes] : files) {
        PlannedFile f;
        f.target = QFileInfo(path).absoluteFilePath();
        f.existed = QFileInfo::exists(f.target);
        f.fresh = FreeSiblingName(f.target, QStringLiteral("new"));
        if (f.existed)
            f.old = FreeSiblingName(f.target, QStringLiteral("old"));
        if (f.fresh.isEmpty() || (f.existed && f.old.isEmpty())) {
            result.error = QStringLiteral("%1: no free name for a temporary file").arg(path);
            return result;
        }
        plan.push_back(f);
    }
    const auto removeJournal = [&journalPath] {
        if (!journalPath.isEmpty())
            QFile::remove(journalPath);
    };
    // Before anything is renamed: everything goes, and the files are as they were.
    const auto abandon = [&](const QString& error) {
        for (const PlannedFile& f : plan) {
            RemoveFileIfThere(f.fresh);
            RemoveFileIfThere(f.old);
        }
        removeJournal();
        result.error = error;
        return result;
    };
    if (!journalPath.isEmpty()) {
        const SaveResult journal = SaveFile(journalPath, JournalBytes(kPrepared, plan));
        if (!journal.ok) {
            result.error = QStringLiteral("%1: %2").arg(journalPath, journal.error);
            return result;
        }
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        const PlannedFile& f = plan[i];
        QString error;
        mode_t mode = 0666;   // less the process's umask, as any new file
        struct stat old {};
        if (f.existed && ::stat(NativePath(f.target).constData(), &old) == 0)
            mode = old.st_mode & 07777;
        if (!StepAllowed(SaveTogetherStep::WriteNew, int(i)))
            return abandon(QStringLiteral("%1: %2").arg(f.target, SystemError(ENOSPC)));
        if (!WriteNewFile(f.fresh, files[i].second, mode, error))
            return abandon(QStringLiteral("%1: %2").arg(f.target, error));
        if (f.existed && !KeepOldCopy(f.target, f.old, error))
            return abandon(QStringLiteral("%1: %2").arg(f.target, error));
    }
    SyncFoldersOf(plan);
    if (!StepAllowed(SaveTogetherStep::Commit, 0))
        return abandon(QStringLiteral("%1: %2").arg(journalPath, SystemError(ENOSPC)));
    if (!journalPath.isEmpty()) {
        const SaveResult journal = SaveFile(journalPath, JournalBytes(kCommitted, plan));
        if (!journal.ok)
            return abandon(QStringLiteral("%1: %2").arg(journalPath, journal.error));
    }

    for (size_t i = 0; i < plan.size(); ++i) {
        const PlannedFile& f = plan[i];
        int code = ENOSPC;
        if (StepAllowed(SaveTogetherStep::Rename, int(i))) {
            if (::rename(NativePath(f.fresh).constData(), NativePath(f.target).constData()) == 0)
                continue;
            code = errno;
        }
        // Files renamed before this one get their old content back, newest
        // first; the rest were never touched.
        result.error = QStringLiteral("%1: %2").arg(f.target, SystemError(code));
        std::vector<FileOnDisk> onDisk(plan.size());
        for (size_t j = 0; j < plan.size(); ++j) {
            onDisk[j].path = plan[j].target;
            onDisk[j].existed = plan[j].existed;
        }
        for (size_t j = i; j-- > 0;) {
            const PlannedFile& back = plan[j];
            bool restored = StepAllowed(SaveTogetherStep::RollBack, int(j));
            if (restored && back.existed)
                restored = ::rename(NativePath(back.old).constData(), NativePath(back.target).constData()) == 0;
            else if (restored)
                restored = ::unlink(NativePath(back.target).constData()) == 0;
            if (!restored) {
                result.restored = false;
                onDisk[j].content = FileOnDisk::Content::New;
                onDisk[j].oldCopy = back.old;
            }
        }
        for (size_t j = i; j < plan.size(); ++j) {
            RemoveFileIfThere(plan[j].fresh);
            RemoveFileIfThere(plan[j].old);
        }
        SyncFoldersOf(plan);
        removeJournal();
        if (!result.restored)
            result.files = std::move(onDisk);
        return result;
    }
    SyncFoldersOf(plan);
    StepAllowed(SaveTogetherStep::Finish, 0);
    for (const PlannedFile& f : plan)
        RemoveFileIfThere(f.old);
    removeJournal();
    result.ok = true;
    return result;
}

bool CompleteInterruptedSaveTogether(const QString& journalPath)
{
    QFile file(journalPath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.read(1024 * 1024).split('\n');
    file.close();
    const QString state = QString::fromUtf8(lines.value(0));
    std::vector<PlannedFile> plan;
    static const QRegularExpression randomPart(QStringLiteral("^[A-Za-z0-9]{6}$"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[i].split('\t');
        PlannedFile f;
        f.target = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.value(0)));
        const QString fresh = QString::fromUtf8(fields.value(1)), old = QString::fromUtf8(fields.value(2));
        // Only the program's own temporary names beside their files are
        // touched, whatever the journal holds.
        if (fields.size() != 3 || !QFileInfo(f.target).isAbsolute() || !randomPart.match(fresh).hasMatch()
            || (!old.isEmpty() && !randomPart.match(old).hasMatch())) {
            plan.clear();
            break;
        }
        const QFileInfo target(f.target);
        f.fresh = target.dir().filePath(QStringLiteral(".%1.new-%2").arg(target.fileName(), fresh));
        if (!old.isEmpty())
            f.old = target.dir().filePath(QStringLiteral(".%1.old-%2").arg(target.fileName(), old));
        plan.push_back(f);
    }
    bool done = true;
    if (state == kCommitted) {
        // Every new file was whole: the renames not yet made are made.
        for (const PlannedFile& f : plan) {
            if (QFileInfo::exists(f.fresh)
                && ::rename(NativePath(f.fresh).constData(), NativePath(f.target).constData()) != 0)
                done = false;
        }
        SyncFoldersOf(plan);
        if (done)
            for (const PlannedFile& f : plan)
                RemoveFileIfThere(f.old);
    } else {
        // Nothing was renamed yet: what was written goes.
        for (const PlannedFile& f : plan)
            done = RemoveFileIfThere(f.fresh) && RemoveFileIfThere(f.old) && done;
    }
    if (done)
        done = file.remove();
    return done;
}

} // namespace platform
