// The temporary file of a save, beside the file it will replace. Every
// single-file writer of the program (the save helper, the journal, the
// workbook and the PDF writers) makes its temporary here, under a hidden name
// that only this program gives, so that a temporary left by a killed save can
// be told from any file of the user's. It is made in the folder the save
// holds (SaveFolder.h), never through a path resolved again.
#pragma once

#include "platform/SaveFolder.h"

#include <QString>
#include <functional>
#include <sys/stat.h>

namespace platform {

// Six letters or digits, the random part of a temporary file's name.
QString RandomNamePart();

// Test hook: where the random parts come from (none: at random).
void SetTemporaryNameSource(std::function<QString()> source);

// The name a temporary of `targetName` gets: ".<name>.<tag>-XXXXXX", the tag
// "vantora" for the temporaries made here. A name too long for that within
// the system's 255 bytes a name keeps as much of its start as fits, then "~"
// and eight hex digits of its own digest, so that every name the system
// allows can be saved and the temporaries of two long names never mix.
QString TemporaryNameOf(const QString& targetName, const QString& randomPart,
                        const QString& tag = QStringLiteral("vantora"), qsizetype nameLimit = 255);

// The longest name, in bytes, the folder held as `folder` takes: the
// system's 255, or less where its file system says so (some file systems in
// user space keep a few bytes of every name for their own use). The
// temporaries made in that folder keep within it.
qsizetype NameLimitIn(int folder);

// The owner that the file system of the folder held as `folder` gives a new
// file of this process there: this user, except in user space
// (InUserSpace), where a network share shows its files as the account the
// server knows (sshfs, the remote user's), which is then asked of a new,
// empty temporary of `targetName` made and removed at once (a kill between
// leaves it to the next sweep). This user where none can be made.
uid_t OwnerOfNewFiles(int folder, const QString& targetName);

// A new, empty regular file ".<name>.vantora-XXXXXX" beside the target
// `target` (its folder held), readable and writable by its owner alone until
// the writer gives it its final permissions (TakeTargetAttributes), held
// locked (flock) for the life of the object, so that no other save takes it
// for a stale one. Before it is made, the stale temporaries of the same target
// are removed (RemoveStaleTemporaries); a file that another save's sweep
// removed before it was locked is not taken, another name is. The writer renames it over the target
// when it is whole; whatever is still there under its name when the object
// goes is removed, so a failed save leaves nothing behind.
class TemporaryBeside {
public:
    explicit TemporaryBeside(const HeldName& target);
    ~TemporaryBeside();
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    bool ok() const { return file_.ok(); }
    // Where it is, for messages.
    QString path() const;
    // Its name in the folder held.
    QString name() const { return name_; }
    // The open file, for writing (the object keeps it and closes it).
    int handle() const { return file_.get(); }
    FileIdentity identity() const { return identity_; }
    // Why it could not be made (the system's reason).
    QString error() const { return error_; }
    // Closes the file, and with it its lock, before it takes its name on a
    // file system that renames no file held open (InUserSpace); whatever is
    // still under its name when the object goes is removed all the same.
    void LetGo() { file_ = Descriptor(); }
    // The sweep before it was made kept a temporary of its target's, its
    // target being missing: the writer sweeps again once its file is in place.
    bool keptLeftovers() const { return keptLeftovers_; }

private:
    Descriptor folder_;
    Descriptor file_;
    QString folderPath_;
    QString target_;
    QString name_;
    FileIdentity identity_;
    QString error_;
    bool keptLeftovers_ = false;
};

// A private folder ".<name>.vantora-parts-XXXXXX" beside the target `target`
// (its folder held), for the files that a writer taking paths only makes
// through names of its own (the workbook's parts): its owner's alone, held
// open and locked (flock) for the life of the object, so that no other
// save's sweep takes it for a stale one, and removed, with what is left in
// it, when the object goes. A kill leaves it, and at most the files of the
// writer's that it held (empty, but on a share in user space, which removes
// no file held open, as written), to the sweep of the target's next save
// (RemoveStaleTemporaries); the user's own folder keeps nothing of them.
class TemporaryFolderBeside {
public:
    explicit TemporaryFolderBeside(const HeldName& target);
    ~TemporaryFolderBeside();
    TemporaryFolderBeside(const TemporaryFolderBeside&) = delete;
    TemporaryFolderBeside& operator=(const TemporaryFolderBeside&) = delete;

    bool ok() const { return self_.ok(); }
    // Its name in the folder held.
    QString name() const { return name_; }
    // The folder itself, open.
    int handle() const { return self_.get(); }
    // Why it could not be made (the system's reason).
    QString error() const { return error_; }

private:
    Descriptor folder_;
    Descriptor self_;
    QString target_;
    QString name_;
    FileIdentity identity_;
    uid_t owner_ = 0;   // as the file system shows it, and every file made in it
    QString error_;
};

// Removes the temporaries that killed saves of the file `targetName` left in
// the folder held as `folder`: files named exactly as TemporaryBeside names
// them for that target, plain files (never a link, a folder or any other
// kind) that no running save holds locked: of this user (as the file system
// shows him: OwnerOfNewFiles), with no other name;
// or, whoever's, with other names that are all the target's own or its
// temporaries' (a save stopped as it moved aside a file with a second name),
// of which it loses only that one. A file of another user's with one name
// goes too where `theSaves` (given the file opened and seen) shows it is the
// leftover of a save (of a study root saved for its owner). And the private
// folders of such saves (TemporaryFolderBeside), with the files of this user
// that are all they hold (empty but in user space). Nothing else is touched: a file or folder that
// merely looks like a leftover of another kind stays.
//
// In user space (InUserSpace), where a share may replace a file by removing
// it first, a temporary whose target is missing at its name may hold the
// file's only copy: it is kept while no file stands there (true when one
// was), and goes at a sweep once one does; unless `targetSettled` (a save
// of a study settled whole, whose files hold all it keeps).
using StaleTest = std::function<bool(int file, const struct stat& st)>;
bool RemoveStaleTemporaries(int folder, const QString& targetName, const StaleTest& theSaves = {},
                            bool targetSettled = false);
// The same for the file at `target`, whose folder is walked to and held.
void RemoveStaleTemporaries(const QString& target);

} // namespace platform
