#include "platform/SaveFile.h"

#include "platform/FileErrors.h"
#include "platform/TemporaryBeside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// ---------------------------------------------------------------- together

namespace {

// Links followed at most, as the system itself follows them.
constexpr int kMaxLinkDepth = 40;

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

// The name of a temporary file of `target` beside it: ".<name>.<tag>-<suffix>".
QString SiblingName(const QString& target, const QString& tag, const QString& suffix)
{
    const QFileInfo info(target);
    return info.dir().filePath(QStringLiteral(".%1.%2-%3").arg(info.fileName(), tag, suffix));
}

// A name beside `target` that is not taken: ".<name>.<tag>-XXXXXX".
QString FreeSiblingName(const QString& target, const QString& tag)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = SiblingName(target, tag, RandomNamePart());
        if (!QFileInfo::exists(name))
            return name;
    }
    return {};
}

// Writes `bytes` whole through `fd`, every write checked; 0, or the error
// number of the write that failed. A write that stops short (the disk filled
// up, a file-size limit) is tried again for the rest, which then gives the
// system's reason; each round writes at least one byte.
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
    // A file system that reports a full disk only when the data goes out
    // must not pass as success.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return 0;
}

// Writes `bytes` as a new file `path` (which must not exist), every write
// checked, synced; `mode` gives its permissions. On failure nothing is left.
bool WriteNewFile(const QString& path, const QByteArray& bytes, mode_t mode, QString& error)
{
    const QByteArray native = NativePath(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        error = SystemError(errno);
        return false;
    }
    int code = WriteAll(fd, bytes);
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0) {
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

// Replaces the file at `path` (whatever stands at the name, a link too) with
// `bytes`: written whole to a temporary beside it, synced, and renamed over
// it. `mode` gives the new file's permissions, or none for those of any new
// file. Any failure leaves what was at the name as it was.
SaveResult ReplaceFile(const QString& path, const QByteArray& bytes, std::optional<mode_t> mode)
{
    const TemporaryBeside temp(path);
    if (!temp.ok())
        return {false, temp.error()};
    if (mode && ::fchmod(temp.handle(), *mode) != 0)
        return {false, SystemError(errno)};
    if (const int code = WriteAll(temp.handle(), bytes); code != 0)
        return {false, SystemError(code)};
    if (::rename(NativePath(temp.path()).constData(), NativePath(path).constData()) != 0)
        return {false, SystemError(errno)};
    SyncFolder(QFileInfo(path).absolutePath());
    return {true, {}};
}

const QString kPrepared = QStringLiteral("prepared");
const QString kCommitted = QStringLiteral("committed");
// A rename failed: the save is putting the old files back.
const QString kUndoing = QStringLiteral("undoing");

// ------------------------------------------------------------ the journal
//
// One line a save together that is not over: its state, then for each file
// its path and the random parts of the names of its temporary files beside it
// (".<name>.new-XXXXXX", ".<name>.old-XXXXXX", "-" when there was no file),
// all separated by tabs. A path's "%", tab and line ends are written as %XX.
// Each save adds its own line and takes it out when it is over, so the lines
// of saves that an earlier start could not settle stay. A line is read on its
// own: a damaged one keeps its save pending and touches nothing, and the
// others are settled. Every field is needed, so a line cut anywhere is
// damaged, not a save of fewer files.
//
// The journal of the first version (the state alone on the first line, then a
// line a file, empty for no old file) is read as one save.

bool RemoveFileIfThere(const QString& path)
{
    return path.isEmpty() || ::unlink(NativePath(path).constData()) == 0 || errno == ENOENT;
}

// A journal is a few lines; anything much larger is not one.
constexpr qint64 kMaxJournalBytes = 1024 * 1024;

QByteArray JournalPath(const QString& path)
{
    QByteArray bytes = path.toUtf8();
    bytes.replace("%", "%25").replace("\t", "%09").replace("\n", "%0A").replace("\r", "%0D");
    return bytes;
}

QByteArray JournalLine(const QString& state, const std::vector<PlannedFile>& plan)
{
    QByteArray line = state.toUtf8();
    for (const PlannedFile& f : plan)
        line += '\t' + JournalPath(f.target) + '\t' + f.fresh.right(6).toUtf8() + '\t'
                + (f.old.isEmpty() ? QByteArray("-") : f.old.right(6).toUtf8());
    return line;
}

// One save of the journal, as read.
struct JournalEntry {
    QByteArray line;   // its text, kept as it is while the save is pending
    QString state;
    std::vector<PlannedFile> files;
    bool readable = false;   // every field read
};

// The file of a journal line: an absolute path without "." or ".." parts, and
// the random parts of its temporary files' names ("" for no old file).
bool ReadJournalTarget(const QByteArray& path, const QByteArray& fresh, const QByteArray& old, PlannedFile& f)
{
    static const QRegularExpression randomPart(QStringLiteral("^[A-Za-z0-9]{6}$"));
    const QByteArray decoded = QByteArray::fromPercentEncoding(path);
    f.target = QString::fromUtf8(decoded);
    // The system takes a path's bytes up to the first NUL: a path that holds
    // one, or any other control character, or bytes that are no text, could
    // reach a call as another file than the one checked here.
    const bool plainText = f.target.toUtf8() == decoded
                           && std::none_of(decoded.begin(), decoded.end(), [](char c) {
                                  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
                              });
    if (!plainText || !f.target.startsWith(u'/') || QDir::cleanPath(f.target) != f.target || f.target == QStringLiteral("/")
        || !randomPart.match(QString::fromUtf8(fresh)).hasMatch()
        || (!old.isEmpty() && !randomPart.match(QString::fromUtf8(old)).hasMatch()))
        return false;
    f.fresh = SiblingName(f.target, QStringLiteral("new"), QString::fromUtf8(fresh));
    if (!old.isEmpty())
        f.old = SiblingName(f.target, QStringLiteral("old"), QString::fromUtf8(old));
    f.existed = !old.isEmpty();
    return true;
}

JournalEntry ReadJournalLine(const QByteArray& line)
{
    JournalEntry entry;
    entry.line = line;
    const QList<QByteArray> fields = line.split('\t');
    entry.state = QString::fromUtf8(fields.front());
    if (fields.size() < 4 || (fields.size() - 1) % 3 != 0)
        return entry;
    for (qsizetype i = 1; i < fields.size(); i += 3) {
        PlannedFile f;
        const QByteArray old = fields[i + 2] == "-" ? QByteArray() : fields[i + 2];
        if (fields[i + 2].isEmpty() || !ReadJournalTarget(fields[i], fields[i + 1], old, f))
            return entry;
        entry.files.push_back(f);
    }
    entry.readable = true;
    return entry;
}

std::vector<JournalEntry> ReadJournalEntries(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    std::vector<JournalEntry> entries;
    if (lines.front() == kPrepared.toUtf8() || lines.front() == kCommitted.toUtf8()) {
        // The first version's journal: one save.
        JournalEntry entry;
        // Kept on one line, so that the journal is not taken for the first
        // version's again once other saves have joined it.
        entry.line = bytes.endsWith('\n') ? bytes.chopped(1) : bytes;
        entry.line.replace("\n", "%0A");
        entry.state = QString::fromUtf8(lines.front());
        entry.readable = true;
        for (qsizetype i = 1; i < lines.size() && entry.readable; ++i) {
            const QList<QByteArray> fields = lines[i].split('\t');
            PlannedFile f;
            if (lines[i].isEmpty())
                continue;
            entry.readable = fields.size() == 3 && ReadJournalTarget(fields[0], fields[1], fields[2], f);
            entry.files.push_back(f);
        }
        entry.readable = entry.readable && !entry.files.empty();
        if (entry.readable)
            entry.line = JournalLine(entry.state, entry.files);   // kept in today's form
        entries.push_back(entry);
        return entries;
    }
    for (const QByteArray& line : lines)
        if (!line.isEmpty())
            entries.push_back(ReadJournalLine(line));
    return entries;
}

enum class JournalFound { None, NotAFile, Read, Unreadable };

// Reads the journal: never through a link, never waiting on a pipe or a
// device, a regular file of a bounded size only. Anything else at its name
// is no journal of this program (NotAFile), which the next save replaces.
JournalFound ReadJournal(const QString& path, QByteArray& bytes, QString& error)
{
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT)
            return JournalFound::None;
        if (code == ELOOP || code == ENXIO)
            return JournalFound::NotAFile;
        error = QStringLiteral("%1: %2").arg(path, SystemError(code));
        return JournalFound::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return JournalFound::NotAFile;
    }
    bytes.clear();
    int code = st.st_size > kMaxJournalBytes ? EFBIG : 0;
    char buffer[16384];
    while (code == 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            code = errno;
        else if (n == 0)
            break;
        else if (bytes.size() + n > kMaxJournalBytes)
            code = EFBIG;
        else
            bytes.append(buffer, n);
    }
    ::close(fd);
    if (code != 0) {
        error = QStringLiteral("%1: %2").arg(path, SystemError(code));
        return JournalFound::Unreadable;
    }
    return JournalFound::Read;
}

// Writes the journal afresh through a temporary file beside it, renamed over
// it, so that a link or any other file at its name is replaced, never written
// through; no entries: no journal.
bool WriteJournal(const QString& path, const QByteArray& bytes, QString& error)
{
    if (bytes.isEmpty()) {
        if (::unlink(NativePath(path).constData()) == 0 || errno == ENOENT)
            return true;
        error = QStringLiteral("%1: %2").arg(path, SystemError(errno));
        return false;
    }
    const SaveResult saved = ReplaceFile(path, bytes, std::nullopt);
    if (!saved.ok)
        error = QStringLiteral("%1: %2").arg(path, saved.error);
    return saved.ok;
}

// What lies at a temporary file's name: nothing, a regular file (one a save
// wrote), or something else (a link, a folder ...), which no save wrote.
enum class TemporaryFound { None, File, Other };

TemporaryFound FindTemporary(const QString& path, int& code)
{
    struct stat st {};
    if (::lstat(NativePath(path).constData(), &st) != 0) {
        code = errno;
        return code == ENOENT ? TemporaryFound::None : TemporaryFound::Other;
    }
    code = S_ISREG(st.st_mode) ? 0 : EEXIST;
    return code == 0 ? TemporaryFound::File : TemporaryFound::Other;
}

bool Exists(const QString& path)
{
    struct stat st {};
    return ::lstat(NativePath(path).constData(), &st) == 0;
}

// Why the files of a save cannot be seen now (a removable drive or a network
// folder that is not there), or nothing when they can: each file's folder
// must be there, and each file of a committed save either in its place or
// waiting beside it. A save settled without its files would be dropped.
QString UnseenFiles(const JournalEntry& entry)
{
    for (const PlannedFile& f : entry.files) {
        const QString folder = QFileInfo(f.target).absolutePath();
        struct stat st {};
        if (::stat(NativePath(folder).constData(), &st) != 0)
            return QStringLiteral("%1: %2").arg(folder, SystemError(errno));
        if (!S_ISDIR(st.st_mode))
            return QStringLiteral("%1: %2").arg(folder, SystemError(ENOTDIR));
        if (entry.state == kCommitted && !Exists(f.target) && !Exists(f.fresh))
            return QStringLiteral("%1: %2").arg(f.target, SystemError(ENOENT));
    }
    return {};
}

// Settles one save of the journal: removes the temporary files of a prepared
// save, completes the renames of a committed one, and puts the old files back
// where an undoing one left off. Nothing is touched unless the line was read
// whole, `ownSave` accepts its files, its files can be seen, and every
// temporary file there is a regular file. What could not be settled is
// returned.
std::optional<PendingSave> SettleJournalEntry(const JournalEntry& entry, const SaveTogetherFilter& ownSave)
{
    PendingSave pending;
    pending.line = QString::fromUtf8(entry.line);
    if (!entry.readable) {
        pending.why = PendingSave::Why::Damaged;
        return pending;
    }
    pending.committed = entry.state == kCommitted;
    // What is on disk of the save, as it is left.
    const auto onDisk = [&] {
        pending.files.clear();
        for (const PlannedFile& f : entry.files) {
            int code = 0;
            const auto there = [&code](const QString& t) {
                return !t.isEmpty() && FindTemporary(t, code) != TemporaryFound::None ? t : QString();
            };
            pending.files.push_back({f.target, there(f.fresh), there(f.old)});
        }
    };
    onDisk();
    QStringList targets;
    for (const PlannedFile& f : entry.files)
        targets << f.target;
    if (entry.state != kPrepared && entry.state != kCommitted && entry.state != kUndoing) {
        pending.why = PendingSave::Why::Damaged;
        return pending;
    }
    if (!ownSave || !ownSave(targets)) {
        pending.why = PendingSave::Why::NotOwnSave;
        return pending;
    }
    if (const QString unseen = UnseenFiles(entry); !unseen.isEmpty()) {
        pending.why = PendingSave::Why::Unreachable;
        pending.error = unseen;
        return pending;
    }
    for (const PlannedFile& f : entry.files)
        for (const QString& t : {f.fresh, f.old}) {
            int code = 0;
            if (!t.isEmpty() && FindTemporary(t, code) == TemporaryFound::Other) {
                pending.why = code == EEXIST ? PendingSave::Why::NotOwnTemporary : PendingSave::Why::Failed;
                pending.error = QStringLiteral("%1: %2").arg(t, SystemError(code));
                return pending;
            }
        }
    const auto failed = [&](const QString& path, int code) {
        pending.why = PendingSave::Why::Failed;
        pending.error = QStringLiteral("%1: %2").arg(path, SystemError(code));
        onDisk();
        return pending;
    };
    int code = 0;
    if (entry.state == kCommitted) {
        // Every new file was whole: the renames not yet made are made.
        for (const PlannedFile& f : entry.files)
            if (FindTemporary(f.fresh, code) == TemporaryFound::File
                && ::rename(NativePath(f.fresh).constData(), NativePath(f.target).constData()) != 0)
                return failed(f.target, errno);
        SyncFoldersOf(entry.files);
    } else if (entry.state == kUndoing) {
        // A rename failed and the save was putting the old files back: a file
        // whose old content is still kept aside gets it back; a file that
        // was not there before and whose new content took its name goes.
        for (const PlannedFile& f : entry.files) {
            if (f.existed && FindTemporary(f.old, code) == TemporaryFound::File) {
                if (::rename(NativePath(f.old).constData(), NativePath(f.target).constData()) != 0)
                    return failed(f.target, errno);
            } else if (!f.existed && FindTemporary(f.fresh, code) == TemporaryFound::None && Exists(f.target)
                       && !RemoveFileIfThere(f.target)) {
                return failed(f.target, errno);
            }
        }
        SyncFoldersOf(entry.files);
    }
    // Nothing renamed yet (prepared), every file in place (committed) or
    // every old file back (undoing): what is left of the save goes.
    for (const PlannedFile& f : entry.files)
        for (const QString& t : {entry.state == kCommitted ? QString() : f.fresh, f.old})
            if (!RemoveFileIfThere(t))
                return failed(t, errno);
    SyncFoldersOf(entry.files);
    return std::nullopt;
}

// Before a save of `targets`: the journal's lines, each as it is, except
// those of earlier saves of the same files, which are settled first (with the
// very checks of the start), or their pending renames would undo this save at
// the next start. A line that is no save of the program's own (`ownSave`), or
// is damaged, is never acted on, by the start either: it stays, and does not
// stop this save. False, with the reason, when an earlier save of the same
// files cannot be settled, or when the journal cannot be read (its lines could
// not be kept) and `mustRead`.
bool SettleEarlierSaves(const QString& journalPath, const QStringList& targets, const SaveTogetherFilter& ownSave,
                        bool mustRead, QByteArray& others, bool& settled, QString& error)
{
    others.clear();
    settled = false;
    QByteArray bytes;
    QString unreadable;
    switch (ReadJournal(journalPath, bytes, unreadable)) {
    case JournalFound::Unreadable:
        error = unreadable;
        return !mustRead;
    case JournalFound::None:
    case JournalFound::NotAFile:
        return true;
    case JournalFound::Read:
        break;
    }
    for (const JournalEntry& entry : ReadJournalEntries(bytes)) {
        const bool same = std::any_of(entry.files.begin(), entry.files.end(),
                                      [&](const PlannedFile& f) { return targets.contains(f.target); });
        if (entry.readable && same) {
            const auto pending = SettleJournalEntry(entry, ownSave);
            if (!pending) {
                settled = true;
                continue;
            }
            if (pending->why != PendingSave::Why::Damaged && pending->why != PendingSave::Why::NotOwnSave) {
                error = pending->error;
                return false;
            }
        }
        others += entry.line + '\n';
    }
    return true;
}

} // namespace

SaveResult SaveFile(const QString& path, const QByteArray& contents)
{
    // A link at the name is followed, as editors follow it: the file it leads
    // to is replaced, and the link stays.
    QFileInfo target(path);
    for (int depth = 0; depth < kMaxLinkDepth && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    if (target.isSymLink())
        return {false, SystemError(ELOOP)};
    const QString real = target.filePath();
    struct stat existing {};
    if (::stat(NativePath(real).constData(), &existing) != 0)
        return ReplaceFile(real, contents, std::nullopt);
    // A file the user made read-only is not replaced behind his back; one
    // that is replaced keeps its permissions.
    if (::access(NativePath(real).constData(), W_OK) != 0)
        return {false, SystemError(errno)};
    return ReplaceFile(real, contents, existing.st_mode & 0777);
}

void RemoveInterruptedSaves(const QString& folder, const QStringList& fileNames)
{
    for (const QString& name : fileNames)
        RemoveStaleTemporaries(QDir(folder).filePath(name));
}

void SetSaveTogetherHook(SaveTogetherHook hook) { Hook() = std::move(hook); }

SaveTogetherResult SaveFilesTogether(const std::vector<std::pair<QString, QByteArray>>& files,
                                     const QString& journalPath, const SaveTogetherFilter& ownSave)
{
    SaveTogetherResult result;
    QStringList targets;
    for (const auto& file : files)
        targets << QDir::cleanPath(QFileInfo(file.first).absoluteFilePath());
    QByteArray others;   // the journal's lines of other saves
    bool settled = false;
    if (!journalPath.isEmpty()
        && !SettleEarlierSaves(journalPath, targets, ownSave, files.size() > 1, others, settled, result.error))
        return result;
    if (files.size() == 1) {
        const SaveResult saved = SaveFile(files.front().first, files.front().second);
        if (settled) {
            QString ignored;   // a settled line left behind has nothing more to do
            WriteJournal(journalPath, others, ignored);
        }
        result.ok = saved.ok;
        result.error = saved.error;
        return result;
    }
    std::vector<PlannedFile> plan;
    for (size_t i = 0; i < files.size(); ++i) {
        PlannedFile f;
        f.target = targets[qsizetype(i)];
        f.existed = QFileInfo::exists(f.target);
        f.fresh = FreeSiblingName(f.target, QStringLiteral("new"));
        if (f.existed)
            f.old = FreeSiblingName(f.target, QStringLiteral("old"));
        if (f.fresh.isEmpty() || (f.existed && f.old.isEmpty())) {
            result.error = QStringLiteral("%1: no free name for a temporary file").arg(files[i].first);
            return result;
        }
        plan.push_back(f);
    }
    const auto writeJournal = [&](const QByteArray& own, QString& error) {
        return journalPath.isEmpty() || WriteJournal(journalPath, others + own, error);
    };
    const auto removeOwnEntry = [&] {
        QString ignored;   // a line left behind settles at the next start with nothing to do
        writeJournal({}, ignored);
    };
    // Before anything is renamed: everything goes, and the files are as they were.
    // The temporary files this save made, the only ones it may remove
    // before anything is renamed.
    QStringList made;
    const auto abandon = [&](const QString& error) {
        for (const QString& t : made)
            RemoveFileIfThere(t);
        removeOwnEntry();
        result.error = error;
        return result;
    };
    if (QString error; !writeJournal(JournalLine(kPrepared, plan) + '\n', error)) {
        result.error = error;
        return result;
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
        made << f.fresh;
        if (f.existed && !KeepOldCopy(f.target, f.old, error))
            return abandon(QStringLiteral("%1: %2").arg(f.target, error));
        if (f.existed)
            made << f.old;
    }
    SyncFoldersOf(plan);
    if (!StepAllowed(SaveTogetherStep::Commit, 0))
        return abandon(QStringLiteral("%1: %2").arg(journalPath, SystemError(ENOSPC)));
    if (QString error; !writeJournal(JournalLine(kCommitted, plan) + '\n', error))
        return abandon(error);

    for (size_t i = 0; i < plan.size(); ++i) {
        const PlannedFile& f = plan[i];
        int code = ENOSPC;
        if (StepAllowed(SaveTogetherStep::Rename, int(i))) {
            if (::rename(NativePath(f.fresh).constData(), NativePath(f.target).constData()) == 0)
                continue;
            code = errno;
        }
        // Files renamed before this one get their old content back, newest
        // first; the rest were never touched. The journal says so first, so
        // that a start after a kill here finishes the undo, not the save. A
        // journal that cannot say it does not stop the undo.
        result.error = QStringLiteral("%1: %2").arg(f.target, SystemError(code));
        if (QString ignored; !writeJournal(JournalLine(kUndoing, plan) + '\n', ignored))
            result.error += QStringLiteral("; %1").arg(ignored);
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
        StepAllowed(SaveTogetherStep::Undone, 0);
        for (size_t j = i; j < plan.size(); ++j) {
            RemoveFileIfThere(plan[j].fresh);
            RemoveFileIfThere(plan[j].old);
        }
        SyncFoldersOf(plan);
        removeOwnEntry();
        if (!result.restored)
            result.files = std::move(onDisk);
        return result;
    }
    SyncFoldersOf(plan);
    StepAllowed(SaveTogetherStep::Finish, 0);
    for (const PlannedFile& f : plan)
        RemoveFileIfThere(f.old);
    removeOwnEntry();
    result.ok = true;
    return result;
}

std::vector<PendingSave> CompleteInterruptedSaveTogether(const QString& journalPath, const SaveTogetherFilter& ownSave)
{
    QByteArray bytes;
    PendingSave unreadable;
    switch (ReadJournal(journalPath, bytes, unreadable.error)) {
    case JournalFound::None:
    case JournalFound::NotAFile:
        return {};
    case JournalFound::Unreadable:
        unreadable.why = PendingSave::Why::Failed;
        unreadable.files.push_back({journalPath, {}, {}});
        return {unreadable};
    case JournalFound::Read:
        break;
    }
    std::vector<PendingSave> pending;
    QByteArray kept;
    for (const JournalEntry& entry : ReadJournalEntries(bytes))
        if (auto left = SettleJournalEntry(entry, ownSave)) {
            pending.push_back(std::move(*left));
            kept += entry.line + '\n';
        }
    if (QString error; kept != bytes && !WriteJournal(journalPath, kept, error)) {
        // The settled saves stay listed too; the next start finds nothing
        // left to do for them.
        PendingSave journal;
        journal.why = PendingSave::Why::Failed;
        journal.error = error;
        journal.files.push_back({journalPath, {}, {}});
        pending.push_back(journal);
    }
    return pending;
}

} // namespace platform
