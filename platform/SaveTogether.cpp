#include "platform/SaveTogether.h"

#include "platform/FileErrors.h"
#include "platform/SaveFile.h"
#include "platform/SaveJournal.h"
#include "platform/SaveTarget.h"
#include "platform/TemporaryBeside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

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

QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

QString At(const QString& path, const QString& cause) { return QStringLiteral("%1: %2").arg(path, cause); }
QString At(const QString& path, int code) { return At(path, FileErrorText(code)); }

// A file is compared with what a save recorded up to this size; a larger one
// is no file of a save together.
constexpr qint64 kMaxComparedBytes = 64 << 20;

bool Exists(const QString& path)
{
    struct stat st {};
    return ::lstat(NativePath(path).constData(), &st) == 0;
}

// The digest of the regular file at `path`, read without following a link
// and without waiting on a pipe; empty, with the error number in `code`,
// when no such file of a bounded size can be read whole there.
QByteArray FileDigest(const QString& path, int& code)
{
    code = 0;
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        code = errno;
        return {};
    }
    struct stat st {};
    QByteArray bytes;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        code = EINVAL;
    else
        code = ReadAll(fd, kMaxComparedBytes, bytes);
    ::close(fd);
    return code == 0 ? ContentDigest(bytes) : QByteArray();
}

// A name beside `target` that is not taken: ".<name>.<tag>-XXXXXX".
QString FreeSiblingName(const QString& target, const QString& tag)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = SiblingName(target, tag, RandomNamePart());
        if (!Exists(name))
            return name;
    }
    return {};
}

// Gives the file `from` the name `to`, which must be free: a file that took
// that name meanwhile is never replaced. 0, or the error number.
int MoveToFreeName(const QString& from, const QString& to)
{
    if (::renameat2(AT_FDCWD, NativePath(from).constData(), AT_FDCWD, NativePath(to).constData(), RENAME_NOREPLACE)
        == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // A file system that cannot rename so: a second name, then the first
    // goes; one without second names either (a network share): a plain
    // rename onto the name found free just before.
    if (::link(NativePath(from).constData(), NativePath(to).constData()) == 0) {
        ::unlink(NativePath(from).constData());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP)
        return errno;
    if (Exists(to))
        return EEXIST;
    return ::rename(NativePath(from).constData(), NativePath(to).constData()) == 0 ? 0 : errno;
}

// Writes `bytes` as a new file `path` (which must not exist), with the
// attributes of `like`, every write checked, synced. The content is written
// under a temporary name first (TemporaryBeside, its owner's alone until it
// is whole) and takes the name `path` only whole, so that a file at `path`
// always holds the whole content, and a kill in the middle leaves only a
// temporary that the next save's sweep removes. On failure nothing is left.
bool WriteNewFile(const QString& path, const QByteArray& bytes, const SaveTarget& like, QString& error)
{
    const TemporaryBeside temp(like.path);
    if (!temp.ok()) {
        error = temp.error();
        return false;
    }
    int code = WriteAll(temp.handle(), bytes);
    if (code == 0)
        code = TakeTargetAttributes(temp.handle(), like);
    if (code == 0)
        code = SyncFile(temp.handle());
    if (code == 0)
        code = MoveToFreeName(temp.path(), path);
    if (code != 0) {
        error = FileErrorText(code);
        return false;
    }
    return true;
}

// Makes `copy` a second name of the target (or, where the file system has
// no hard links, a copy of it with its attributes, since it may take the
// target's name again).
bool KeepOldCopy(const SaveTarget& target, const QString& copy, QString& error)
{
    if (::link(NativePath(target.path).constData(), NativePath(copy).constData()) == 0)
        return true;
    QFile old(target.path);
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
    return WriteNewFile(copy, bytes, target, error);
}

void SyncFoldersOf(const std::vector<SavedFile>& files)
{
    QStringList done;
    for (const SavedFile& f : files) {
        const QString folder = QFileInfo(f.target).absolutePath();
        if (!done.contains(folder)) {
            SyncFolder(folder);
            done << folder;
        }
    }
}

bool RemoveFileIfThere(const QString& path)
{
    return path.isEmpty() || ::unlink(NativePath(path).constData()) == 0 || errno == ENOENT;
}

// ------------------------------------------------------------ settling

// What stands at a name of a save now, judged against what its line records.
struct Found {
    bool present = false;   // anything at all
    bool regular = false;   // a regular file
    bool old = false;       // a regular file holding what the file held before the save
    bool fresh = false;     // a regular file holding this save's new content
    int obstacle = 0;       // a folder at the name, or a lookup that failed: the error number
};

// A save's file and its temporaries as they are now.
struct Sight {
    Found target, fresh, old;
};

Found Look(const QString& path, const QByteArray& oldDigest, const QByteArray& newDigest)
{
    Found found;
    struct stat st {};
    if (path.isEmpty())
        return found;
    if (::lstat(NativePath(path).constData(), &st) != 0) {
        if (errno != ENOENT)
            found.obstacle = errno;
        return found;
    }
    found.present = true;
    found.regular = S_ISREG(st.st_mode);
    if (S_ISDIR(st.st_mode))
        found.obstacle = EISDIR;
    if (!found.regular || (oldDigest.isEmpty() && newDigest.isEmpty()))
        return found;   // a link, a pipe ... holds nothing of the save
    int code = 0;
    const QByteArray digest = FileDigest(path, code);
    found.old = !digest.isEmpty() && digest == oldDigest;
    found.fresh = !digest.isEmpty() && digest == newDigest;
    return found;
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat x {}, y {};
    return ::lstat(NativePath(a).constData(), &x) == 0 && ::lstat(NativePath(b).constData(), &y) == 0
           && S_ISREG(x.st_mode) && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

Sight LookAt(const JournalEntry& entry, const SavedFile& f)
{
    Sight s;
    s.target = Look(f.target, f.oldDigest, f.newDigest);
    s.fresh = Look(f.fresh, {}, f.newDigest);
    s.old = Look(f.old, f.oldDigest, {});
    if (!entry.recorded) {
        // A line of an earlier version records no content: a target is its
        // old file only while it is the very file kept aside (or, where that
        // is a copy, holds its bytes), and what the temporaries hold is taken
        // as they stand.
        int code = 0;
        const auto sameBytes = [&] {
            const QByteArray digest = FileDigest(f.target, code);
            return !digest.isEmpty() && digest == FileDigest(f.old, code);
        };
        s.target.old = s.old.regular && s.target.regular && (SameFile(f.target, f.old) || sameBytes());
        s.fresh.fresh = s.fresh.regular;
        s.old.old = s.old.regular;
    }
    return s;
}

// Whether `f`, seen as `s`, is as the save in `state` can have left it; a
// file that is not was changed since (the study saved again meanwhile), and
// nothing of the save may act on it. A line of an earlier version, whose new
// content cannot be told, passes only where nothing is to be done with its
// new content.
bool AsTheSaveLeftIt(const QString& state, bool recorded, const SavedFile& f, const Sight& s)
{
    const Found& t = s.target;
    const bool someContent = t.regular && !recorded;   // all that an earlier line lets be seen
    // A temporary is renamed or removed only while it holds what the save
    // put there: one that holds anything else is no longer the save's.
    if ((s.fresh.present && !s.fresh.fresh) || (s.old.present && !s.old.old))
        return false;
    if (state == kSaveCommitted) {
        if (s.fresh.present)   // not renamed yet: the file still as it was
            return f.existed ? t.old : !t.present;
        return t.fresh || someContent;   // renamed
    }
    if (state == kSaveUndoing) {
        if (f.existed && s.old.present)   // not put back yet
            return t.old || t.fresh;
        if (f.existed)   // put back
            return t.old || someContent;
        if (s.fresh.present)   // never renamed
            return !t.present;
        return !t.present || t.fresh;   // renamed, or already removed
    }
    return true;   // prepared: only its temporaries, checked above, are touched
}

// Whether what the save left is in sight where its line says: the folders
// are the very ones the save wrote to, or something the save left is there
// (one of its temporaries, or its files holding what the save leaves in them
// when it is over). An empty mount point shows nothing of the save.
bool SaveInSight(const JournalEntry& entry, const std::vector<Sight>& seen)
{
    const bool sameFolders = entry.recorded && std::all_of(entry.files.begin(), entry.files.end(), [](const SavedFile& f) {
                                 return FolderIdentity(QFileInfo(f.target).absolutePath()) == f.folder;
                             });
    if (sameFolders)
        return true;
    bool shown = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        const Sight& s = seen[i];
        if (s.fresh.present || s.old.present)
            return true;
        const SavedFile& f = entry.files[i];
        const bool over = entry.state == kSaveCommitted ? s.target.fresh || (s.target.regular && !entry.recorded)
                                                        : (f.existed ? s.target.old : !s.target.present);
        if (!over)
            return false;
        shown = shown || s.target.present;
    }
    return shown;
}

// Settles one save of the journal: removes the temporary files of a prepared
// save, completes the renames of a committed one, and puts the old files back
// where an undoing one left off. Nothing is touched unless the line was read
// whole, `ownSave` accepts its files, its files can be seen, every temporary
// file there is a regular file, and each file and temporary is as the save
// left it. What could not be settled is returned.
std::optional<PendingSave> SettleJournalEntry(const JournalEntry& entry, const SaveTogetherFilter& ownSave)
{
    using Why = PendingSave::Why;
    PendingSave pending;
    pending.line = QString::fromUtf8(entry.line);
    if (!entry.readable) {
        pending.why = Why::Damaged;
        return pending;
    }
    pending.committed = entry.state == kSaveCommitted;
    // What is on disk of the save, as it is left.
    const auto onDisk = [&] {
        pending.files.clear();
        for (const SavedFile& f : entry.files) {
            const auto there = [](const QString& t) { return Exists(t) ? t : QString(); };
            pending.files.push_back({f.target, f.fresh.isEmpty() ? QString() : there(f.fresh), there(f.old)});
        }
    };
    onDisk();
    const auto keep = [&](Why why, const QString& error) {
        pending.why = why;
        pending.error = error;
        onDisk();
        return pending;
    };
    QStringList targets;
    for (const SavedFile& f : entry.files)
        targets << f.target;
    if (entry.state != kSavePrepared && entry.state != kSaveCommitted && entry.state != kSaveUndoing)
        return keep(Why::Damaged, {});
    if (!ownSave || !ownSave(targets))
        return keep(Why::NotOwnSave, {});
    for (const SavedFile& f : entry.files) {
        const QString folder = QFileInfo(f.target).absolutePath();
        struct stat st {};
        if (::stat(NativePath(folder).constData(), &st) != 0)
            return keep(Why::Unreachable, At(folder, errno));
        if (!S_ISDIR(st.st_mode))
            return keep(Why::Unreachable, At(folder, ENOTDIR));
    }
    std::vector<Sight> seen;
    for (const SavedFile& f : entry.files) {
        seen.push_back(LookAt(entry, f));
        // Whatever stands at a temporary's name must be a file a save wrote.
        for (const auto& [t, found] : {std::pair{f.fresh, seen.back().fresh}, std::pair{f.old, seen.back().old}}) {
            if (found.present && !found.regular)
                return keep(Why::NotOwnTemporary, At(t, EEXIST));
            if (found.obstacle != 0)
                return keep(Why::Failed, At(t, found.obstacle));
        }
    }
    if (!SaveInSight(entry, seen))
        return keep(Why::Unreachable,
                    At(QFileInfo(entry.files.front().target).absolutePath(),
                       QStringLiteral("δεν είναι ο Φάκελος όπου γράφτηκε η αποθήκευση, ούτε φαίνεται εκεί κάτι από αυτήν")));
    for (size_t i = 0; i < seen.size(); ++i) {
        const SavedFile& f = entry.files[i];
        if (entry.state != kSavePrepared && seen[i].target.obstacle != 0)
            return keep(Why::Failed, At(f.target, seen[i].target.obstacle));
        if (!AsTheSaveLeftIt(entry.state, entry.recorded, f, seen[i]))
            return keep(Why::Changed, At(f.target, QStringLiteral("δεν είναι πια όπως το άφησε η αποθήκευση")));
    }
    if (entry.state == kSaveCommitted) {
        // Every new file was whole: the renames not yet made are made.
        for (size_t i = 0; i < seen.size(); ++i) {
            const SavedFile& f = entry.files[i];
            if (seen[i].fresh.present && ::rename(NativePath(f.fresh).constData(), NativePath(f.target).constData()) != 0)
                return keep(Why::Failed, At(f.target, errno));
        }
        SyncFoldersOf(entry.files);
    } else if (entry.state == kSaveUndoing) {
        // A rename failed and the save was putting the old files back: a file
        // whose old content is still kept aside gets it back; a file that
        // was not there before and whose new content took its name goes.
        for (size_t i = 0; i < seen.size(); ++i) {
            const SavedFile& f = entry.files[i];
            const Sight& s = seen[i];
            if (f.existed && s.old.present) {
                if (::rename(NativePath(f.old).constData(), NativePath(f.target).constData()) != 0)
                    return keep(Why::Failed, At(f.target, errno));
            } else if (!f.existed && !s.fresh.present && s.target.present && !RemoveFileIfThere(f.target)) {
                return keep(Why::Failed, At(f.target, errno));
            }
        }
        SyncFoldersOf(entry.files);
    }
    // Nothing renamed yet (prepared), every file in place (committed) or
    // every old file back (undoing): what is left of the save goes.
    for (const SavedFile& f : entry.files)
        for (const QString& t : {entry.state == kSaveCommitted ? QString() : f.fresh, f.old})
            if (!RemoveFileIfThere(t))
                return keep(Why::Failed, At(t, errno));
    // A kill while a new file was written leaves it under a temporary's name
    // of its own, never under the names the line records.
    for (const SavedFile& f : entry.files)
        RemoveStaleTemporaries(f.target);
    SyncFoldersOf(entry.files);
    return std::nullopt;
}

// Before a save of `targets`: the journal's lines, each as it is, except
// those of earlier saves of the same files, which are settled first (with the
// very checks of the start), or their pending renames would undo this save at
// the next start. A line that is no save of the program's own (`ownSave`), or
// is damaged, is never acted on, by the start either: it stays, and does not
// stop this save; nor does a prepared one, which renames nothing. False, with
// the reason, when an earlier save of the same files that renames cannot be
// settled, or when the journal cannot be read (its lines could not be kept)
// and `mustRead`.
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
                                      [&](const SavedFile& f) { return targets.contains(f.target); });
        if (entry.readable && same) {
            const auto pending = SettleJournalEntry(entry, ownSave);
            if (!pending) {
                settled = true;
                continue;
            }
            if (pending->why != PendingSave::Why::Damaged && pending->why != PendingSave::Why::NotOwnSave
                && entry.state != kSavePrepared) {
                error = pending->error;
                return false;
            }
        }
        others += entry.line + '\n';
    }
    return true;
}

} // namespace

void SetSaveTogetherHook(SaveTogetherHook hook) { Hook() = std::move(hook); }

SaveTogetherResult SaveFilesTogether(const std::vector<std::pair<QString, QByteArray>>& files,
                                     const QString& journalPath, const SaveTogetherFilter& ownSave)
{
    SaveTogetherResult result;
    std::vector<SaveTarget> targets;
    QStringList paths;
    for (const auto& file : files) {
        SaveTarget target = ResolveSaveTarget(QFileInfo(file.first).absoluteFilePath());
        if (!target.ok()) {
            result.error = At(file.first, target.error);
            return result;
        }
        target.path = QDir::cleanPath(QFileInfo(target.path).absoluteFilePath());
        // Two names that lead to one file (a link, a second name) would leave
        // it holding one content, and the other lost.
        for (size_t j = 0; j < targets.size(); ++j) {
            const SaveTarget& other = targets[j];
            if (other.path == target.path
                || (other.exists && target.exists && other.device == target.device && other.inode == target.inode)) {
                result.error = At(file.first, SameFileText(files[j].first));
                return result;
            }
        }
        paths << target.path;
        targets.push_back(target);
    }
    QByteArray others;   // the journal's lines of other saves
    bool settled = false;
    if (!journalPath.isEmpty()
        && !SettleEarlierSaves(journalPath, paths, ownSave, files.size() > 1, others, settled, result.error))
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
    std::vector<SavedFile> plan;
    for (size_t i = 0; i < files.size(); ++i) {
        SavedFile f;
        f.target = paths[qsizetype(i)];
        f.existed = targets[i].exists;
        f.fresh = FreeSiblingName(f.target, QStringLiteral("new"));
        if (f.existed)
            f.old = FreeSiblingName(f.target, QStringLiteral("old"));
        if (f.fresh.isEmpty() || (f.existed && f.old.isEmpty())) {
            result.error = At(files[i].first, NoFreeTemporaryNameText());
            return result;
        }
        // What a later start needs to show that the files it finds are those
        // this save left: the folder, and the old and new contents.
        const QString folder = QFileInfo(f.target).absolutePath();
        f.folder = FolderIdentity(folder);
        if (f.folder.isEmpty()) {
            result.error = At(files[i].first, errno);
            return result;
        }
        int code = 0;
        if (f.existed && (f.oldDigest = FileDigest(f.target, code)).isEmpty()) {
            result.error = At(files[i].first, code);
            return result;
        }
        f.newDigest = ContentDigest(files[i].second);
        plan.push_back(f);
    }
    const auto writeJournal = [&](const QByteArray& own, QString& error) {
        return journalPath.isEmpty() || WriteJournal(journalPath, others + own, error);
    };
    const auto removeOwnEntry = [&] {
        QString ignored;   // a line left behind settles at the next start with nothing to do
        writeJournal({}, ignored);
    };
    // Before anything is renamed: the temporary files this save made, the
    // only ones it may remove, go, and the files are as they were.
    QStringList made;
    const auto abandon = [&](const QString& error) {
        for (const QString& t : made)
            RemoveFileIfThere(t);
        removeOwnEntry();
        result.error = error;
        return result;
    };
    if (QString error; !writeJournal(JournalLine(kSavePrepared, plan) + '\n', error)) {
        result.error = error;
        return result;
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        const SavedFile& f = plan[i];
        QString error;
        if (!StepAllowed(SaveTogetherStep::WriteNew, int(i)))
            return abandon(At(f.target, ENOSPC));
        if (!WriteNewFile(f.fresh, files[i].second, targets[i], error))
            return abandon(At(f.target, error));
        made << f.fresh;
        if (f.existed && !KeepOldCopy(targets[i], f.old, error))
            return abandon(At(f.target, error));
        if (f.existed)
            made << f.old;
    }
    SyncFoldersOf(plan);
    if (!StepAllowed(SaveTogetherStep::Commit, 0))
        return abandon(At(journalPath, ENOSPC));
    if (QString error; !writeJournal(JournalLine(kSaveCommitted, plan) + '\n', error))
        return abandon(error);

    for (size_t i = 0; i < plan.size(); ++i) {
        const SavedFile& f = plan[i];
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
        result.error = At(f.target, code);
        if (QString ignored; !writeJournal(JournalLine(kSaveUndoing, plan) + '\n', ignored))
            result.error += QStringLiteral("; %1").arg(ignored);
        std::vector<FileOnDisk> onDisk(plan.size());
        for (size_t j = 0; j < plan.size(); ++j) {
            onDisk[j].path = plan[j].target;
            onDisk[j].existed = plan[j].existed;
        }
        for (size_t j = i; j-- > 0;) {
            const SavedFile& back = plan[j];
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
    for (const SavedFile& f : plan)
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
