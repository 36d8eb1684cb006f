#include "platform/SaveTogether.h"

#include "platform/FileErrors.h"
#include "platform/SaveFile.h"
#include "platform/SaveJournal.h"
#include "platform/SaveTarget.h"
#include "platform/TemporaryBeside.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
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

QString At(const QString& path, const QString& cause) { return QStringLiteral("%1: %2").arg(path, cause); }
QString At(const QString& path, int code) { return At(path, FileErrorText(code)); }

// A file is compared with what a save recorded up to this size; a larger one
// is no file of a save together.
constexpr qint64 kMaxComparedBytes = 64 << 20;

// The digest of what the file open as `fd` holds, when it is a regular file
// of a bounded size; empty, with the error number in `code`, when it cannot
// be read whole. Its bytes go to `bytes` where asked.
QByteArray DigestOf(int fd, int& code, QByteArray* bytes = nullptr)
{
    struct stat st {};
    QByteArray read;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        code = EINVAL;
    else
        code = ReadAll(fd, kMaxComparedBytes, read);
    if (code != 0)
        return {};
    if (bytes)
        *bytes = read;
    return ContentDigest(read);
}

// A name beside `target` that is not taken: ".<name>.<tag>-XXXXXX".
QString FreeSiblingName(const SaveTarget& target, const QString& tag)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = TemporaryNameOf(target.held.name, RandomNamePart(), tag);
        if (!IdentityAt(target.folder(), name).known())
            return name;
    }
    return {};
}

// Writes `bytes` as a new file at the free name `name` beside `like`, with
// the attributes of `like`, every write checked, synced; `made` is the file.
// The content is written under a temporary name first (TemporaryBeside, its
// owner's alone until it is whole) and takes the name `name` only whole, so
// that a file at `name` always holds the whole content, and a kill in the
// middle leaves only a temporary that the next save's sweep removes. On
// failure nothing is left. With `ownUntilPlaced`, a file that would be
// another user's (root saving his study) stays the saver's until it has taken
// its target's name (GiveOwner): in a folder others may write, the owner of
// a file may move it at any moment, between the save's exchange of two names
// and its check too, and so leave a file of his under the save's names.
bool WriteNewFile(const SaveTarget& like, const QString& name, const QByteArray& bytes, FileIdentity& made,
                  QString& error, bool ownUntilPlaced = false)
{
    TemporaryBeside temp(like.held);
    if (!temp.ok()) {
        error = temp.error();
        return false;
    }
    int code = WriteAll(temp.handle(), bytes);
    if (code == 0)
        code = TakeTargetAttributes(temp.handle(), like);
    // (A file system that gives every file one owner, FAT, refuses: its
    // files are the mount's.)
    if (struct stat st {}; code == 0 && ownUntilPlaced && ::fstat(temp.handle(), &st) == 0 && st.st_uid != ::geteuid())
        (void)::fchown(temp.handle(), ::geteuid(), gid_t(-1));
    if (code == 0)
        code = SyncFile(temp.handle());
    // A file system in user space may rename no file held open: whole and
    // synced, it is closed first, in the save's turn.
    if (code == 0 && InUserSpace(like.folder()))
        temp.LetGo();
    if (code == 0)
        code = RenameChecked(like.folder(), temp.name(), name, temp.identity(), {});
    if (code != 0) {
        error = FileErrorText(CauseForTemporary(like.folder(), temp.name(), code));
        return false;
    }
    made = temp.identity();
    return true;
}

// Makes `copy` a second name of the target, the very file checked (or,
// where the file system has no hard links, or is in user space, where a
// second name may show another file, a copy of its content `bytes` with its
// attributes, since it may take the target's name again); `kept` is the file
// at `copy`.
bool KeepOldCopy(const SaveTarget& target, const QString& copy, const QByteArray& bytes, FileIdentity& kept,
                 QString& error)
{
    const QByteArray name = QFile::encodeName(target.held.name);
    if (!InUserSpace(target.folder())
        && ::linkat(target.folder(), name.constData(), target.folder(), QFile::encodeName(copy).constData(), 0) == 0) {
        kept = IdentityAt(target.folder(), copy);
        if (kept == target.identity)
            return true;
        // Another file took the target's name since it was checked.
        RemoveChecked(target.folder(), copy, kept, target.held.name);
        error = FileErrorText(kOtherFileAtName);
        return false;
    }
    return WriteNewFile(target, copy, bytes, kept, error);
}

// Gives the file `file` at `name` in the folder held as `folder` the owner,
// group and permission bits it is to have (the set-id bits, which a change of
// owner clears, too), once it is in place; nothing when another file stands
// there. As far as the system lets this user give them.
void GiveOwner(int folder, const QString& name, const FileIdentity& file, uid_t owner, gid_t group, mode_t mode)
{
    const Descriptor placed = OpenToRead(folder, name);
    struct stat st {};
    if (!placed.ok() || ::fstat(placed.get(), &st) != 0 || FileIdentity::Of(st) != file)
        return;
    const bool given = st.st_uid != owner || st.st_gid != group;
    if (given && ::fchown(placed.get(), owner, group) != 0)
        return;
    if (given || (st.st_mode & 07777) != mode)
        (void)::fchmod(placed.get(), mode);
}

// ------------------------------------------------------------ settling

// What stands at a name of a save now, judged against what its line records.
struct Found {
    bool present = false;   // anything that counts (another user's file at a temporary's name does not)
    bool regular = false;   // a regular file
    bool old = false;       // a regular file holding what the file held before the save
    bool fresh = false;     // a regular file holding this save's new content
    int obstacle = 0;       // a folder at the name, or a lookup that failed: the error number
    uid_t owner = 0;        // of what stands there
    gid_t group = 0;        // of the regular file checked
    mode_t mode = 0;        // its permission bits
    FileIdentity identity;  // of the regular file checked
    QByteArray digest;      // of its content, when it could be read whole
};

// A save's file and its temporaries as they are now.
struct Sight {
    Found target, fresh, old;
    // The new file stands at the file's name and still at its own: where the
    // file system cannot rename onto a free name in one step, a file takes
    // it as a second name and then loses the first, and a kill came between.
    bool freshAtTarget() const { return fresh.fresh && target.regular && target.identity == fresh.identity; }
    // The new file has not taken the file's name.
    bool freshAside() const { return fresh.fresh && !freshAtTarget(); }
};

// Looks at `name` in the folder held as `folder`: a regular file is opened,
// and checked and read through the file opened. At a temporary's name
// (`temporary`) only a file of this user's, or of the owner the save gave its
// files (`owner`: the study's own, where root saves another's study), counts:
// anyone else's is left as it is, as if the name were free.
Found Look(int folder, const QString& name, const SavedFile& f, bool temporary, uid_t owner)
{
    Found found;
    struct stat st {};
    if (name.isEmpty())
        return found;
    const auto foreign = [&](uid_t uid) { return temporary && uid != ::geteuid() && uid != owner; };
    if (const int code = StatAt(folder, name, st); code != 0) {
        if (code != ENOENT)
            found.obstacle = code;
        return found;
    }
    if (foreign(st.st_uid))
        return found;
    found.present = true;
    found.owner = st.st_uid;
    if (S_ISDIR(st.st_mode))
        found.obstacle = EISDIR;
    if (!S_ISREG(st.st_mode))
        return found;   // a link, a pipe ... holds nothing of the save
    const Descriptor file = OpenToRead(folder, name);
    if (!file.ok()) {
        if (errno != ELOOP)   // a link put there since holds nothing of the save
            found.obstacle = errno;
        return found;
    }
    if (::fstat(file.get(), &st) != 0) {
        found.obstacle = errno;
        return found;
    }
    if (foreign(st.st_uid))
        return Found();
    if (!S_ISREG(st.st_mode))
        return found;
    found.regular = true;
    found.owner = st.st_uid;
    found.group = st.st_gid;
    found.mode = st.st_mode & 07777;
    found.identity = FileIdentity::Of(st);
    int code = 0;
    found.digest = DigestOf(file.get(), code);
    found.old = !found.digest.isEmpty() && found.digest == f.oldDigest;
    found.fresh = !found.digest.isEmpty() && found.digest == f.newDigest;
    return found;
}

// The owner a save gave its files: that of its files that are not this
// user's (the study's own, where root saved another user's study), as far as
// they can be seen in the folders held as `folders`; else this user, as the
// file system shows him (OwnerOfNewFiles: on a share in user space, the
// account the server knows).
uid_t OwnerOfSave(const JournalEntry& entry, const std::vector<Descriptor>& folders)
{
    for (size_t i = 0; i < entry.files.size() && i < folders.size(); ++i) {
        struct stat st {};
        if (StatAt(folders[i].get(), NamePart(entry.files[i].target), st) == 0 && S_ISREG(st.st_mode)
            && st.st_uid != ::geteuid())
            return st.st_uid;
    }
    if (entry.files.empty() || folders.empty())
        return ::geteuid();
    return OwnerOfNewFiles(folders.front().get(), NamePart(entry.files.front().target));
}

// A save's file and its temporaries, `owner` the owner the save gave its
// files: a new file stays the saver's until it is in place, so that one just
// put there, before it took its owner, tells nothing of it.
Sight LookAt(const JournalEntry& entry, const SavedFile& f, int folder, uid_t owner)
{
    Sight s;
    s.target = Look(folder, NamePart(f.target), f, false, 0);
    s.fresh = Look(folder, f.fresh, f, true, owner);
    s.old = Look(folder, f.old, f, true, owner);
    if (!entry.recorded) {
        // A line of an earlier version records no content: a target is its
        // old file only while it is the very file kept aside (or, where that
        // is a copy, holds its bytes), and what the temporaries hold is taken
        // as they stand.
        s.target.old = s.old.regular && s.target.regular
                       && (s.target.identity == s.old.identity
                           || (!s.target.digest.isEmpty() && s.target.digest == s.old.digest));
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
    // A temporary is renamed or removed only while it holds something of
    // the save's: its new content, or the old one (the file a name took the
    // place of, waiting beside to be removed). One that holds anything else
    // is no longer the save's.
    const auto ofTheSave = [](const Found& x) { return !x.present || x.fresh || x.old; };
    if (!ofTheSave(s.fresh) || !ofTheSave(s.old))
        return false;
    if (state == kSaveCommitted) {
        if (s.freshAside())   // not renamed yet: the file still as it was
            return f.existed ? t.old : !t.present;
        return t.fresh || someContent;   // renamed
    }
    if (state == kSaveUndoing) {
        if (f.existed && s.old.old)   // not put back yet
            return t.old || t.fresh;
        if (f.existed)   // put back
            return t.old || someContent;
        if (s.freshAside())   // never renamed
            return !t.present;
        return !t.present || t.fresh;   // renamed, or already removed
    }
    return true;   // prepared: only its temporaries, checked above, are touched
}

// Which way a pending save is settled: its new files all put in place, its
// old ones all put back, or nothing to put in place (a save that renamed
// nothing yet, or one whose study was saved again since by another save).
enum class Way { New, Old, Prepared, Over };

// The way to settle the save in `entry`, its files seen as `seen`; none where
// no way leaves the pair whole without losing a file that is no copy (the
// study changed since in part, or a temporary holds something else).
//
// A line that records the contents is settled the way its state says where
// every file allows it, else the other way: a committed save whose new file
// was taken away, or an undo that could not be recorded, still leaves both
// files old or both new. A file missing at its name (a share that replaces
// a file by removing it first, and lost its connection in between) takes the
// content its temporary holds. Where no file holds what the save left at its
// name any more (both saved since, by another machine's save), the save is
// over: its temporaries hold nothing the pair at the names needs.
std::optional<Way> WayToSettle(const JournalEntry& entry, const std::vector<Sight>& seen)
{
    const auto ofTheSave = [](const Found& x) { return !x.present || x.fresh || x.old; };
    for (const Sight& s : seen)
        if (!ofTheSave(s.fresh) || !ofTheSave(s.old))
            return std::nullopt;
    if (entry.state == kSavePrepared)
        return Way::Prepared;
    if (!entry.recorded) {
        for (size_t i = 0; i < seen.size(); ++i)
            if (!AsTheSaveLeftIt(entry.state, false, entry.files[i], seen[i]))
                return std::nullopt;
        return entry.state == kSaveCommitted ? Way::New : Way::Old;
    }
    bool canNew = true, canOld = true, over = true;
    for (size_t i = 0; i < seen.size(); ++i) {
        const SavedFile& f = entry.files[i];
        const Sight& s = seen[i];
        const Found& t = s.target;
        canNew = canNew && (t.fresh || (s.freshAside() && (!t.present || (f.existed && t.old))));
        canOld = canOld && (f.existed ? t.old || (s.old.old && (t.fresh || !t.present)) : !t.present || t.fresh);
        over = over && t.regular && !t.old && !t.fresh;
    }
    const bool committed = entry.state == kSaveCommitted;
    if (canNew && (committed || !canOld))
        return Way::New;
    if (canOld)
        return Way::Old;
    if (over)
        return Way::Over;
    return std::nullopt;
}

// Whether what the save left is in sight where its line says: the folders
// are the very ones the save wrote to, or something the save left is there
// (one of its temporaries, or its files holding what the save leaves in them
// when it is over). An empty mount point shows nothing of the save.
bool SaveInSight(const JournalEntry& entry, const std::vector<Sight>& seen, const std::vector<Descriptor>& folders)
{
    bool sameFolders = entry.recorded;
    for (size_t i = 0; i < folders.size() && sameFolders; ++i)
        sameFolders = FolderIdentity(folders[i].get()) == entry.files[i].folder;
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

// Whether something stands at the name `name` beside `target`, as far as can
// be seen: for what a pending save is said to have left.
bool Present(const QString& target, const QString& name)
{
    int error = 0;
    const Descriptor folder = HoldFolder(FolderPart(target), error);
    struct stat st {};
    return folder.ok() && StatAt(folder.get(), name, st) == 0;
}

// Settles one save of the journal: removes the temporary files of a prepared
// save, completes the renames of a committed one, and puts the old files back
// where an undoing one left off. Nothing is touched unless the line was read
// whole, `ownSave` accepts its files, its folders can be walked to and held,
// every temporary file there is a regular file, and each file and temporary
// is as the save left it; what is renamed or removed is the very file looked
// at. What could not be settled is returned.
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
            const auto there = [&](const QString& t) {
                return !t.isEmpty() && Present(f.target, t) ? PathBeside(f.target, t) : QString();
            };
            pending.files.push_back({f.target, there(f.fresh), there(f.old)});
        }
    };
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
    // Each folder walked to as a save walks to it, and held.
    std::vector<Descriptor> folders;
    for (const SavedFile& f : entry.files) {
        int error = 0;
        folders.push_back(HoldFolder(FolderPart(f.target), error));
        if (!folders.back().ok())
            return keep(Why::Unreachable, At(FolderPart(f.target), error));
        CallSaveResolvedHook(f.target);
    }
    const uid_t owner = OwnerOfSave(entry, folders);
    std::vector<Sight> seen;
    for (size_t i = 0; i < entry.files.size(); ++i) {
        const SavedFile& f = entry.files[i];
        seen.push_back(LookAt(entry, f, folders[i].get(), owner));
        // Whatever of this user's stands at a temporary's name must be a
        // file a save wrote.
        for (const auto& [t, found] : {std::pair{f.fresh, seen.back().fresh}, std::pair{f.old, seen.back().old}}) {
            if (found.present && !found.regular)
                return keep(Why::NotOwnTemporary, At(PathBeside(f.target, t), EEXIST));
            if (found.obstacle != 0)
                return keep(Why::Failed, At(PathBeside(f.target, t), found.obstacle));
        }
    }
    if (!SaveInSight(entry, seen, folders))
        return keep(Why::Unreachable,
                    At(FolderPart(entry.files.front().target),
                       QStringLiteral("δεν είναι ο Φάκελος όπου γράφτηκε η αποθήκευση, ούτε φαίνεται εκεί κάτι από αυτήν")));
    for (size_t i = 0; i < seen.size(); ++i)
        if (entry.state != kSavePrepared && seen[i].target.obstacle != 0)
            return keep(Why::Failed, At(entry.files[i].target, seen[i].target.obstacle));
    const std::optional<Way> way = WayToSettle(entry, seen);
    if (!way) {
        size_t changed = 0;
        while (changed + 1 < seen.size() && AsTheSaveLeftIt(entry.state, entry.recorded, entry.files[changed], seen[changed]))
            ++changed;
        return keep(Why::Changed,
                    At(entry.files[changed].target, QStringLiteral("δεν είναι πια όπως το άφησε η αποθήκευση")));
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        const SavedFile& f = entry.files[i];
        const Sight& s = seen[i];
        const Found& t = s.target;
        const int folder = folders[i].get();
        const QString name = NamePart(f.target);
        const FileIdentity replaced = t.present ? t.identity : FileIdentity();
        int code = 0;
        if (*way == Way::New && s.freshAside()) {
            // Every new file was whole: the renames not yet made are made.
            code = RenameChecked(folder, f.fresh, name, s.fresh.identity, replaced);
        } else if (*way == Way::Old && f.existed && s.old.old) {
            // A file whose old content is still kept aside gets it back.
            code = RenameChecked(folder, f.old, name, s.old.identity, replaced);
        } else if (*way == Way::Old && !f.existed && t.present && (t.fresh || !s.freshAside())) {
            // A file that was not there before, whose new content took its
            // name, goes (its new file's own name, should it still have it,
            // goes below).
            code = RemoveChecked(folder, name, t.identity, name);
        } else if (*way == Way::Prepared && f.existed && !t.present && t.obstacle == 0 && s.old.old) {
            // Nothing was renamed, yet the file is gone from its name: its
            // old content, kept aside, is the only copy, and goes back.
            code = RenameChecked(folder, f.old, name, s.old.identity, {});
        }
        if (code != 0)
            return keep(Why::Failed, At(f.target, code));
    }
    for (size_t i = 0; i < entry.files.size(); ++i)
        SyncFolder(folders[i].get());
    // A temporary of the owner the save gave its files (root saving another
    // user's study) is the save's where it holds one of its contents.
    const auto ofTheSave = [&](const SavedFile& f) -> StaleTest {
        if (owner == ::geteuid() || !entry.recorded)
            return {};
        return [&f, owner](int file, const struct stat& st) {
            int code = 0;
            const QByteArray digest = st.st_uid == owner ? DigestOf(file, code) : QByteArray();
            return !digest.isEmpty() && (digest == f.oldDigest || digest == f.newDigest);
        };
    };
    // Nothing renamed yet (prepared), every file in place (committed) or
    // every old file back (undoing): what is left of the save goes, the
    // very files looked at (a new file still under its own name as well as
    // the file's loses only that name).
    for (size_t i = 0; i < entry.files.size(); ++i) {
        const SavedFile& f = entry.files[i];
        // A kill as a file with a second name was moved aside leaves it under
        // a temporary's name as well: that name goes first.
        RemoveStaleTemporaries(folders[i].get(), NamePart(f.target), ofTheSave(f), true);
        const Sight s = LookAt(entry, f, folders[i].get(), owner);
        // A new file in place that is still the saver's, where the file it
        // replaced (kept aside) was another user's: the save stopped before
        // it gave its files their owner.
        if (*way == Way::New && s.target.fresh && s.old.old && s.target.owner == ::geteuid()
            && s.old.owner != ::geteuid())
            GiveOwner(folders[i].get(), NamePart(f.target), s.target.identity, s.old.owner, s.old.group, s.old.mode);
        for (const auto& [t, found] : {std::pair{f.fresh, s.fresh}, std::pair{f.old, s.old}}) {
            if (!found.present || !(found.fresh || found.old))
                continue;
            if (const int code = RemoveChecked(folders[i].get(), t, found.identity, NamePart(f.target));
                code != 0 && code != ENOENT)
                return keep(Why::Failed, At(PathBeside(f.target, t), code));
        }
        // A kill while a new file was written leaves it under a temporary's
        // name of its own, never under the names the line records.
        RemoveStaleTemporaries(folders[i].get(), NamePart(f.target), ofTheSave(f), true);
        SyncFolder(folders[i].get());
    }
    return std::nullopt;
}

// Whether nothing of the pending save `entry` is in the folders that the save
// of `targets` (as `saved`) holds at its paths: nothing at the names of its
// temporaries, and no file of it holding either content the line records. A
// folder removed or moved away after a kill, and another made at its path,
// is such a folder, though it may have taken the removed one's inode; a line
// of an earlier version records no content, so that cannot be shown.
bool NothingOfItIn(const JournalEntry& entry, const std::vector<SaveTarget>& saved, const QStringList& targets)
{
    if (!entry.recorded)
        return false;
    for (const SavedFile& f : entry.files) {
        const qsizetype i = targets.indexOf(f.target);
        if (i < 0)
            return false;
        const int folder = saved[size_t(i)].folder();
        struct stat st {};
        for (const QString& t : {f.fresh, f.old})
            if (!t.isEmpty() && StatAt(folder, t, st) != ENOENT)
                return false;
        const Descriptor file = OpenToRead(folder, NamePart(f.target));
        int code = 0;
        const QByteArray digest = file.ok() ? DigestOf(file.get(), code) : QByteArray();
        if (!digest.isEmpty() && (digest == f.oldDigest || digest == f.newDigest))
            return false;
    }
    return true;
}

// Before a save of `targets`: the journal's lines, each as it is, except
// those of earlier saves of the same files, which are settled first (with the
// very checks of the start), or their pending renames would undo this save at
// the next start. A line that is no save of the program's own (`ownSave`), or
// is damaged, is never acted on, by the start either: it stays, and does not
// stop this save; nor does a prepared one, which renames nothing. False, with
// the reason, when an earlier save of the same files that renames cannot be
// settled, or when the journal cannot be read (its lines could not be kept)
// and `mustRead`. A line of which nothing is in the folders this save holds
// (its folder removed or moved away, or a drive away, and another folder made
// at its path) stays for its own folder and does not stop this save.
bool SettleEarlierSaves(const SaveTarget& journal, const std::vector<SaveTarget>& saved, const QStringList& targets,
                        const SaveTogetherFilter& ownSave, bool mustRead, QByteArray& others, bool& settled,
                        QString& error)
{
    others.clear();
    settled = false;
    QByteArray bytes;
    QString unreadable;
    switch (ReadJournal(journal, bytes, unreadable)) {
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
                && entry.state != kSavePrepared && !NothingOfItIn(entry, saved, targets)) {
                error = pending->error;
                return false;
            }
        }
        others += entry.line + '\n';
    }
    return true;
}

// One file of a save together, as it goes.
struct Planned {
    SavedFile saved;       // what the journal records of it
    FileIdentity fresh;    // its new file, made
    FileIdentity old;      // its old content kept aside
    QByteArray oldBytes;   // that content, for a copy where there are no second names
};

void SyncFoldersOf(const std::vector<SaveTarget>& targets)
{
    QList<QByteArray> done;
    for (const SaveTarget& t : targets) {
        const QByteArray folder = FolderIdentity(t.folder());
        if (!done.contains(folder)) {
            SyncFolder(t.folder());
            done << folder;
        }
    }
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
        // What stands at a name reached is judged in the save's turn.
        if (!target.reached()) {
            result.error = At(file.first, target.error);
            return result;
        }
        paths << target.path;
        targets.push_back(std::move(target));
    }
    // Each save of a study in turn, from before it looks at its files until
    // it is over; another program that saved these files while this one
    // waited has put other files in place, which are looked at again.
    const std::vector<Descriptor> turn = TakeTurn(targets);
    for (size_t i = 0; i < targets.size(); ++i) {
        const SaveTarget& target = targets[i];
        if (!target.ok()) {
            result.error = At(files[i].first, target.error);
            return result;
        }
        // Two names that lead to one file (a link, a second name) would leave
        // it holding one content, and the other lost.
        for (size_t j = 0; j < i; ++j) {
            const SaveTarget& other = targets[j];
            if (other.path == target.path || (other.exists && target.exists && other.identity == target.identity)) {
                result.error = At(files[i].first, SameFileText(files[j].first));
                return result;
            }
        }
    }
    const SaveTarget journal = journalPath.isEmpty() ? SaveTarget() : ResolveOwnRecord(journalPath);
    QByteArray others;   // the journal's lines of other saves
    bool settled = false;
    if (!journalPath.isEmpty()
        && !SettleEarlierSaves(journal, targets, paths, ownSave, files.size() > 1, others, settled, result.error))
        return result;
    // A pending save settled just now has put its files in place.
    for (size_t i = 0; settled && i < targets.size(); ++i) {
        ExamineAgain(targets[i]);
        if (!targets[i].ok()) {
            result.error = At(files[i].first, targets[i].error);
            return result;
        }
    }
    if (files.size() == 1) {
        const SaveResult saved = SaveFile(targets.front(), files.front().second);
        if (settled) {
            QString ignored;   // a settled line left behind has nothing more to do
            WriteJournal(journal, others, ignored);
        }
        result.ok = saved.ok;
        result.error = saved.error;
        return result;
    }
    std::vector<Planned> plan;
    for (size_t i = 0; i < files.size(); ++i) {
        const SaveTarget& target = targets[i];
        Planned p;
        SavedFile& f = p.saved;
        f.target = paths[qsizetype(i)];
        f.existed = target.exists;
        f.fresh = FreeSiblingName(target, QStringLiteral("new"));
        if (f.existed)
            f.old = FreeSiblingName(target, QStringLiteral("old"));
        if (f.fresh.isEmpty() || (f.existed && f.old.isEmpty())) {
            result.error = At(files[i].first, NoFreeTemporaryNameText());
            return result;
        }
        // What a later start needs to show that the files it finds are those
        // this save left: the folder, and the old and new contents, the old
        // read from the very file checked.
        f.folder = FolderIdentity(target.folder());
        if (f.folder.isEmpty()) {
            result.error = At(files[i].first, errno);
            return result;
        }
        if (f.existed) {
            const Descriptor old = OpenToRead(target.folder(), target.held.name);
            int code = old.ok() ? 0 : errno;
            if (code == 0 && IdentityOf(old.get()) != target.identity)
                code = kOtherFileAtName;
            if (code == 0)
                f.oldDigest = DigestOf(old.get(), code, &p.oldBytes);
            if (code != 0) {
                result.error = At(files[i].first, code);
                return result;
            }
        }
        f.newDigest = ContentDigest(files[i].second);
        plan.push_back(p);
    }
    std::vector<SavedFile> recorded;
    for (const Planned& p : plan)
        recorded.push_back(p.saved);
    const auto writeJournal = [&](const QByteArray& own, QString& error) {
        return journalPath.isEmpty() || WriteJournal(journal, others + own, error);
    };
    // The line goes once nothing of the save is left; where a file could not
    // be put back or a temporary removed (an I/O error, a share gone), it
    // stays, naming every file, for the next start or save of the study.
    bool keepLine = false;
    const auto removeOwnEntry = [&] {
        QString ignored;   // a line left behind settles at the next start with nothing to do
        if (!keepLine)
            writeJournal({}, ignored);
    };
    // (Another file found in its place is no longer the save's, and stays.)
    const auto removed = [](int code) { return code == 0 || code == ENOENT || code == kOtherFileAtName; };
    // Removes the new file and the copy of the old one of the file `j`, the
    // very files this save made, where they still are.
    const auto removeMadeOf = [&](size_t j) {
        const SaveTarget& t = targets[j];
        if (!removed(RemoveChecked(t.folder(), plan[j].saved.fresh, plan[j].fresh, t.held.name)))
            keepLine = true;
        if (plan[j].saved.existed && !removed(RemoveChecked(t.folder(), plan[j].saved.old, plan[j].old, t.held.name)))
            keepLine = true;
    };
    // Before anything is renamed: the temporary files this save made, the
    // only ones it may remove, go, and the files are as they were.
    const auto abandon = [&](const QString& error) {
        for (size_t j = 0; j < plan.size(); ++j)
            removeMadeOf(j);
        removeOwnEntry();
        result.settledLater = keepLine;
        result.error = error;
        return result;
    };
    if (QString error; !writeJournal(JournalLine(kSavePrepared, recorded) + '\n', error)) {
        result.error = error;
        return result;
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        Planned& p = plan[i];
        QString error;
        if (!StepAllowed(SaveTogetherStep::WriteNew, int(i)))
            return abandon(At(p.saved.target, ENOSPC));
        if (!WriteNewFile(targets[i], p.saved.fresh, files[i].second, p.fresh, error, true))
            return abandon(At(p.saved.target, error));
        if (p.saved.existed && !KeepOldCopy(targets[i], p.saved.old, p.oldBytes, p.old, error))
            return abandon(At(p.saved.target, error));
    }
    SyncFoldersOf(targets);
    if (!StepAllowed(SaveTogetherStep::Commit, 0))
        return abandon(At(journalPath, ENOSPC));
    if (QString error; !writeJournal(JournalLine(kSaveCommitted, recorded) + '\n', error))
        return abandon(error);

    for (size_t i = 0; i < plan.size(); ++i) {
        const Planned& p = plan[i];
        const SaveTarget& target = targets[i];
        int code = ENOSPC;
        if (StepAllowed(SaveTogetherStep::Rename, int(i))) {
            code = RenameChecked(target.folder(), p.saved.fresh, target.held.name, p.fresh,
                                 target.exists ? target.identity : FileIdentity());
            if (code == 0) {
                // In place, and checked: it takes the owner it is to have.
                if (target.exists)
                    GiveOwner(target.folder(), target.held.name, p.fresh, target.owner, target.group, target.mode);
                continue;
            }
        }
        // Files renamed before this one get their old content back, newest
        // first; the rest were never touched. The journal says so first, so
        // that a start after a kill here finishes the undo, not the save. A
        // journal that cannot say it does not stop the undo.
        result.error = At(p.saved.target, CauseForTemporary(target.folder(), p.saved.fresh, code));
        bool undoRecorded = true;
        if (QString ignored; !writeJournal(JournalLine(kSaveUndoing, recorded) + '\n', ignored)) {
            result.error += QStringLiteral("; %1").arg(ignored);
            undoRecorded = false;
        }
        std::vector<FileOnDisk> onDisk(plan.size());
        for (size_t j = 0; j < plan.size(); ++j) {
            onDisk[j].path = plan[j].saved.target;
            onDisk[j].existed = plan[j].saved.existed;
        }
        // The file whose rename failed, as it is now: a share whose
        // connection dropped may have renamed it all the same, or have
        // removed the old file from its name first and then stopped, or not
        // be seen at all. (Another file put at its name meanwhile is not the
        // save's, and stays.)
        struct stat st {};
        const int seen = StatAt(target.folder(), target.held.name, st);
        const bool renamedAllTheSame = seen == 0 && FileIdentity::Of(st) == p.fresh;
        const size_t rollBackFrom = renamedAllTheSame ? i + 1 : i;
        const bool putBack = seen == ENOENT && target.exists
                             && RenameChecked(target.folder(), p.saved.old, target.held.name, p.old, {}) == 0;
        if (seen != 0 && !(seen == ENOENT && (!target.exists || putBack))) {
            // Not to be seen, or not put back: its files stay for the start.
            result.restored = false;
            keepLine = true;
            onDisk[i].content = FileOnDisk::Content::Unseen;
            onDisk[i].newCopy = PathBeside(p.saved.target, p.saved.fresh);
            if (target.exists)
                onDisk[i].oldCopy = PathBeside(p.saved.target, p.saved.old);
        }
        for (size_t j = rollBackFrom; j-- > 0;) {
            const Planned& back = plan[j];
            const SaveTarget& t = targets[j];
            bool restored = StepAllowed(SaveTogetherStep::RollBack, int(j));
            if (restored && back.saved.existed)
                restored = RenameChecked(t.folder(), back.saved.old, t.held.name, back.old, back.fresh) == 0;
            else if (restored)
                restored = RemoveChecked(t.folder(), t.held.name, back.fresh, t.held.name) == 0;
            if (!restored) {
                result.restored = false;
                keepLine = true;
                onDisk[j].content = FileOnDisk::Content::New;
                onDisk[j].oldCopy = PathBeside(back.saved.target, back.saved.old);
            }
        }
        StepAllowed(SaveTogetherStep::Undone, 0);
        // The files never renamed lose what the save made for them; a file
        // that could not be seen keeps it.
        for (size_t j = rollBackFrom; j < plan.size(); ++j)
            if (onDisk[j].content != FileOnDisk::Content::Unseen)
                removeMadeOf(j);
        SyncFoldersOf(targets);
        removeOwnEntry();
        if (keepLine) {
            result.settledLater = true;
            result.settledAsOld = undoRecorded;
        }
        if (!result.restored)
            result.files = std::move(onDisk);
        return result;
    }
    SyncFoldersOf(targets);
    StepAllowed(SaveTogetherStep::Finish, 0);
    for (size_t i = 0; i < plan.size(); ++i)
        if (plan[i].saved.existed
            && !removed(RemoveChecked(targets[i].folder(), plan[i].saved.old, plan[i].old, targets[i].held.name)))
            keepLine = true;   // the start removes the old copy that is left
    // In user space a temporary whose file was missing was kept by the
    // sweeps before (RemoveStaleTemporaries): the files now stand there.
    for (const SaveTarget& t : targets)
        if (InUserSpace(t.folder()))
            RemoveStaleTemporaries(t.folder(), t.held.name);
    removeOwnEntry();
    result.ok = true;
    return result;
}

std::vector<PendingSave> CompleteInterruptedSaveTogether(const QString& journalPath, const SaveTogetherFilter& ownSave)
{
    const SaveTarget journal = ResolveOwnRecord(journalPath);
    QByteArray bytes;
    PendingSave unreadable;
    switch (ReadJournal(journal, bytes, unreadable.error)) {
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
    if (QString error; kept != bytes && !WriteJournal(journal, kept, error)) {
        // The settled saves stay listed too; the next start finds nothing
        // left to do for them.
        PendingSave failed;
        failed.why = PendingSave::Why::Failed;
        failed.error = error;
        failed.files.push_back({journalPath, {}, {}});
        pending.push_back(failed);
    }
    return pending;
}

} // namespace platform
