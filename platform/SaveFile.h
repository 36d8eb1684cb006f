// Saving a whole file so that a failure never loses what was there: the new
// content goes to a temporary file beside the old one, every byte of it is
// checked on its way to the disk, and only then is it renamed over the old
// file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// The outcome of a save: ok, or the system's reason why not ("No space left
// on device", "File too large", "Permission denied" ...).
struct SaveResult {
    bool ok = false;
    QString error;
};

// Writes `contents` as the whole new content of `path`. Any failure (a folder
// that cannot be written, a full disk, a file-size limit, a failed sync or
// rename) leaves the old file byte for byte as it was, or no file where there
// was none, and gives the reason.
SaveResult SaveFile(const QString& path, const QByteArray& contents);

// Removes from `folder` the temporary files that an interrupted save of one
// of `fileNames` may have left there: "<name>.XXXXXX", six letters or digits.
void RemoveInterruptedSaves(const QString& folder, const QStringList& fileNames);

// ------------------------------------------------------------------------
// Files saved together (a study and its title file): after any failure they
// are all as they were, or, where that cannot be restored, the result says
// file by file what is on disk.
//
// Each new content is first written whole to a temporary file beside its
// file (".<name>.new-XXXXXX"), checked and synced; each existing file gets a
// second name (".<name>.old-XXXXXX", a hard link, or a copy where the file
// system has none), so that its old content can come back. Then the new files
// are renamed over the old ones, one after the other. A journal file records
// the names before anything is written ("prepared") and again once every new
// file is whole ("committed"); it is removed when the save is over. A program
// stopped in the middle (a kill, a power cut) leaves the journal, and the next
// start (CompleteInterruptedSaveTogether) removes the temporary files of a
// prepared save, or completes the renames of a committed one: the files are
// then all old or all new.

struct FileOnDisk {
    enum class Content {
        Old,   // as it was before the save (or still no file where there was none)
        New,   // the new content of this save
    };
    QString path;
    bool existed = false;   // whether there was a file before the save
    Content content = Content::Old;
    // Where the old content of a file that now holds the new one is kept.
    QString oldCopy;
};

struct SaveTogetherResult {
    bool ok = false;
    QString error;           // the system's reason of the failure
    // After a failure: true when every file is as it was before the save.
    bool restored = true;
    // After a failure that could not be restored: each file and what it holds.
    std::vector<FileOnDisk> files;
};

// Saves every (path, content) together, as above. `journalPath` names the
// journal (a file the next start looks at); empty: no journal is kept, so a
// kill between the renames is not completed later. One file alone is simply
// saved with SaveFile.
SaveTogetherResult SaveFilesTogether(const std::vector<std::pair<QString, QByteArray>>& files,
                                     const QString& journalPath);

// At start: finishes what a save together stopped by a kill left, as the
// journal `journalPath` says (see above), and removes the journal. Nothing
// happens without a journal. False when the journal's work could not all be
// done (the journal is then kept for the next start).
bool CompleteInterruptedSaveTogether(const QString& journalPath);

// Test hook: called before each step of a save together (the index is that of
// the file concerned, 0 for the steps that concern all); returning false makes
// the step fail as a full disk would. A test may also end the process there,
// as a kill would.
enum class SaveTogetherStep { WriteNew, Commit, Rename, Finish, RollBack };
using SaveTogetherHook = std::function<bool(SaveTogetherStep step, int index)>;
void SetSaveTogetherHook(SaveTogetherHook hook);

} // namespace platform
