// The folder a save acts in, held open from the moment its path is checked.
//
// A path is handed to the system once only: it is walked one name at a time,
// each link followed by the program itself under the rule for shared folders,
// and what it leads to is held open. From then on every file call of a save
// (making and renaming its temporary, removing what is left, reading what a
// pending save left) is made relative to the folder held, so that a folder
// on the way replaced meanwhile by a link to another one leads nowhere: the
// save acts where it checked, or not at all.
//
// A file at a name is acted on only as the very file that was checked there
// (its device and inode): a rename or a removal that finds another file in
// its place puts it back as it was and says so.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// An open file descriptor, closed when the object goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Another descriptor of the same open file (none when that fails).
    Descriptor Duplicate() const;

private:
    int fd_ = -1;
};

// The path by which the process reaches an open descriptor itself, whatever
// names it has meanwhile: for the calls that take a path only. Empty where
// the system shows no such path (no /proc: a chroot, some containers).
QByteArray DescriptorPath(int fd);

// Which file a name led to: its device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known() const { return device != 0 || inode != 0; }
    static FileIdentity Of(const struct stat& st) { return {st.st_dev, st.st_ino}; }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The folder of the absolute path `path`, and its name there.
QString FolderPart(const QString& path);
QString NamePart(const QString& path);
// The path of the name `name` beside the file at `path`.
QString PathBeside(const QString& path, const QString& name);

// A name in a folder held open.
struct HeldName {
    Descriptor folder;    // the folder, held (opened for its path only)
    QString folderPath;   // its path as walked, every link followed
    QString name;         // the name in it
    QString path() const;
};

// Where a walk of a path ended.
struct Walk {
    HeldName held;         // the folder of the last name, and that name
    Descriptor file;       // what stands at the name, held (none: nothing there)
    struct stat st {};     // of what stands there
    int error = 0;         // why the walk stopped before the name (errno)
    QString refusedLink;   // a link the rule for shared folders refused
    bool ok() const { return error == 0 && refusedLink.isEmpty(); }
};

// Walks `path` one name at a time as the system would, following every link
// on the way itself, and the link at the last name too when `followLast`.
// The rule for shared folders holds whatever the system's own setting: a
// link that stands in a sticky folder that others may write is followed only
// when it is this user's or the folder owner's; any other stops the walk
// (`refusedLink`), since whoever planted it could lead it onto a file of his
// choice. A last name where nothing stands is reached all the same (a file
// still to be made).
Walk WalkTo(const QString& path, bool followLast);

// The folder `path`, walked as above and held; none, with the reason in
// `error` (errno, or ENOTDIR where it leads to no folder).
Descriptor HoldFolder(const QString& path, int& error);

// What stands at `name` in `folder`, a link there not followed; 0, or errno.
int StatAt(int folder, const QString& name, struct stat& st);
// Its identity; none when nothing stands there.
FileIdentity IdentityAt(int folder, const QString& name);
// The identity of an open file or folder; none when it cannot be seen.
FileIdentity IdentityOf(int fd);

// Opens `name` in `folder` to read it, never through a link and never
// waiting on a pipe; none, with errno set, when it cannot be opened.
Descriptor OpenToRead(int folder, const QString& name);

// Whether the folder held as `folder` is on a file system in user space
// (FUSE), such as a network share mounted by smbnetfs or sshfs. Saves take a
// road of their own there, the same for every such file system: a second
// name is never made (one there may show another file, with an inode of its
// own), a file is renamed or removed only once it is closed (a share may
// refuse to rename a file held open), and the owner a file shows is the one
// the file system gives every file of this user there (OwnerOfNewFiles).
bool InUserSpace(int folder);

// Brings the names of the folder held as `folder` to the disk.
void SyncFolder(int folder);

// The names in the folder held as `folder` (none when it cannot be read).
QStringList NamesIn(int folder);

// A plain rename of `from` to `to` in the folder held as `folder`, and a
// removal of `name` there (`flags` as unlinkat takes them); 0, or errno. A
// file system in user space lets go of a file closed a moment ago on its own
// time, and a share may meanwhile answer either call with EBUSY: there it is
// tried again for a short while.
int RenameIn(int folder, const QString& from, const QString& to);
int RemoveIn(int folder, const QString& name, int flags = 0);

// Gives the file at `from` in `folder` the name `to`, which must be free: a
// file that took that name meanwhile is never replaced. Where the file system
// cannot rename so, the file takes `to` as a second name and loses the first;
// where it has no second names, or is in user space (InUserSpace), a plain
// rename onto the name found free just before. 0, or errno (EEXIST: taken).
int MoveToFreeName(int folder, const QString& from, const QString& to);

// Removes the file at `name` in `folder`, but only while it is the file
// `file`: it first takes a name of its own beside it (a temporary's of
// `owner`, the file a save of which it belongs to), where it is checked; a
// file found there in its place goes back to `name`. 0, ENOENT when nothing
// stands at `name`, kOtherFileAtName when another file does, or errno.
int RemoveChecked(int folder, const QString& name, const FileIdentity& file, const QString& owner);

// Gives the file `file`, found at `from` in `folder`, the name `to`, where
// `replaced` stands (none: `to` must be free). Where the file system can
// exchange two names the two are exchanged, both checked afterwards, and
// exchanged back where either was another file; the file replaced, then at
// `from`, is removed (where its owner removed it from there at once, the
// file has its name all the same, and 0 says so). Elsewhere both are checked
// just before a plain rename.
// 0, kOtherFileAtName, EEXIST where `to` was to be free and is not, or errno.
int RenameChecked(int folder, const QString& from, const QString& to, const FileIdentity& file,
                  const FileIdentity& replaced);

// The cause to give for a failure `code` of a call in the folder held as
// `folder`: that the folder was removed meanwhile, where it was (a save that
// finds its own files gone with it found no other file in their place).
int CauseInFolder(int folder, int code);
// The same for a failure `code` of a call on the save's own temporary
// `temporary` there: that it was taken away, where the folder is there and
// nothing is at its name (kTemporaryTakenAway).
int CauseForTemporary(int folder, const QString& temporary, int code);

// The path of the save's own file or folder `name` in the folder `folder`
// holds, for a writer that takes paths only, where the system shows none to
// a descriptor (see DescriptorPath): built from the folder's own path, but
// only while that still leads to the folder held and no one but this user
// and the administrator can make it lead elsewhere. Every folder on the way
// must be theirs, and others may write none of them, or only a sticky one
// whose next folder on the way is theirs too (the held folder, sticky, holds
// the save's own files). Empty otherwise.
QByteArray SteadyPath(const HeldName& folder, const QString& name);

// Test hook: called once a save holds the folder of its target, with the
// target's path; a test may change the folders on the way there.
void SetSaveResolvedHook(std::function<void(const QString& path)> hook);
void CallSaveResolvedHook(const QString& path);

} // namespace platform
