// Files saved together (a study and its title file): after any failure they
// are all as they were, or, where that cannot be restored, the result says
// file by file what is on disk.
//
// Each file is treated as SaveFile treats it (SaveTarget.h): a link at its
// name is followed and stays, it keeps its owner, group and permission bits,
// and one that is read-only or not a regular file refuses the save. Each new
// content is first written to a temporary file beside its file, its owner's
// alone until it is whole, checked and synced, and only then takes the name
// the journal records (".<name>.new-XXXXXX"); each existing file gets a
// second name (".<name>.old-XXXXXX", a hard link, or a copy made the same
// way where the file system has none), so that its old content can come
// back. Two names that lead to one file refuse the save. Then the new files
// take their files' names, one after the other, each the very file made
// (RenameChecked: the old file, for a moment beside under the new file's
// name, then goes). The journal (SaveJournal.h)
// records the save, a line of its own, before anything is written
// ("prepared"), again once every new file is whole ("committed"), and, when a
// rename fails, before the files renamed so far get their old content back
// ("undoing"); the line goes when the save is over.
//
// A program stopped in the middle (a kill, a power cut) leaves the line, and
// the next start (CompleteInterruptedSaveTogether) removes the temporary
// files of a prepared save, completes the renames of a committed one, or
// finishes putting back the old files of an undoing one: the files are then
// all old or all new. It walks to each file's folder as a save does and holds
// it (SaveFolder.h), and acts only on files it can show are those the save
// left: its folder the one it wrote to (or its temporaries in sight there),
// and each file and temporary holding the content the save recorded. A file
// at a temporary's name counts only as a regular file of this user's (or of
// the owner the save gave its files), checked on the file opened; anyone
// else's is left exactly as it is, as if the name were free. What it renames
// or removes is the very file it checked there. A save whose files cannot be
// seen (a drive away, its mount point empty), or whose study was saved again
// meanwhile, stays pending, untouched, and is said. The lines of other saves
// that are still pending stay as they are; an earlier pending save of the
// same files is settled before a new save of them starts (or the new save is
// refused), so that its renames can never undo the newer save.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

struct FileOnDisk {
    enum class Content {
        Old,     // as it was before the save (or still no file where there was none)
        New,     // the new content of this save
        Unseen,  // its rename failed, and what is at its name cannot be seen now
    };
    QString path;
    bool existed = false;   // whether there was a file before the save
    Content content = Content::Old;
    // Where the old content of a file that now holds the new one is kept.
    QString oldCopy;
    // Where the new content waits, for a file that cannot be seen.
    QString newCopy;
};

struct SaveTogetherResult {
    bool ok = false;
    QString error;           // the reason of the failure, in Greek
    // After a failure: true when every file is as it was before the save.
    bool restored = true;
    // After a failure that could not be restored: each file and what it holds.
    std::vector<FileOnDisk> files;
    // After a failure that left files of the save (a file not put back, a
    // temporary not removed: an I/O error, a share gone): its journal line
    // stays, and the next start or save of the study makes the pair whole,
    // the old one (`settledAsOld`, the undo recorded) or, where the journal
    // could not record the undo, the new one where it is whole, else the old.
    bool settledLater = false;
    bool settledAsOld = true;
};

// Says whether `targets` (absolute paths, in the order of the save) are the
// files of a save together that the program makes; the start settles no other.
using SaveTogetherFilter = std::function<bool(const QStringList& targets)>;

// Saves every (path, content) together, as above. `journalPath` names the
// journal (a file the next start looks at); empty: no journal is kept, so a
// kill between the renames is not completed later. A journal that cannot be
// read (no permission, far too large) refuses the save, since the saves it
// holds could not be kept. One file alone is saved with SaveFile, once a
// pending save of that file in the journal is settled (an unreadable journal
// does not stop it). An earlier save is settled only where `ownSave` takes
// its files, as at the start.
SaveTogetherResult SaveFilesTogether(const std::vector<std::pair<QString, QByteArray>>& files,
                                     const QString& journalPath, const SaveTogetherFilter& ownSave);

// A save together that the start could not settle; its journal line stays.
struct PendingSave {
    enum class Why {
        Damaged,           // its journal line cannot be read whole, or its state is unknown
        NotOwnSave,        // it names files that no save of the program writes
        NotOwnTemporary,   // something other than a regular file stands at a temporary's name (`error`)
        Unreachable,       // its folder, or the files it left there, cannot be seen now (`error`)
        Changed,           // a file or temporary no longer holds what the save left (`error`)
        Failed,            // a rename or a removal failed, or the journal cannot be read (`error`)
    };
    // One file of the save, and its temporary files still on disk (empty
    // when there is none).
    struct File {
        QString path;
        QString newFile;   // the save's new content, not yet in place
        QString oldCopy;   // the content the file had before the save
    };
    Why why = Why::Failed;
    bool committed = false;    // every new file was whole: those without a newFile are in place
    QString error;             // "<path>: <reason>"
    std::vector<File> files;   // none when its line cannot be read
    QString line;              // its journal line as read
};

// At start: finishes what saves together stopped by a kill left, as the
// journal `journalPath` says (see above). Each line is settled on its own, and
// only where its files pass `ownSave`, every temporary file at its names is a
// regular file beside its target, and its files are shown to be what the
// save left; its line then goes. What could not be settled stays in the
// journal, untouched, and is returned. Nothing happens without a journal, or
// when its name holds no regular file (a link, a pipe).
std::vector<PendingSave> CompleteInterruptedSaveTogether(const QString& journalPath,
                                                         const SaveTogetherFilter& ownSave);

// Test hook: called before each step of a save together (the index is that of
// the file concerned, 0 for the steps that concern all); returning false makes
// the step fail as a full disk would. A test may also end the process there,
// as a kill would.
// RollBack comes before each file is put back after a failed rename, Undone
// once they all are, before the temporaries go.
enum class SaveTogetherStep { WriteNew, Commit, Rename, Finish, RollBack, Undone };
using SaveTogetherHook = std::function<bool(SaveTogetherStep step, int index)>;
void SetSaveTogetherHook(SaveTogetherHook hook);

} // namespace platform
