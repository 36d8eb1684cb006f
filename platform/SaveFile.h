// Saving a whole file so that a failure never loses what was there: the new
// content goes to a temporary file beside the old one, every byte of it is
// checked on its way to the disk, and only then is it renamed over the old
// file. Files saved together (a study and its title file) are in
// SaveTogether.h; the rules on the file a save replaces, in SaveTarget.h.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

class TemporaryBeside;
struct SaveTarget;

// The outcome of a save: ok, or the reason why not, in Greek.
struct SaveResult {
    bool ok = false;
    QString error;
};

// Writes `contents` as the whole new content of `path`, through a temporary
// file beside it (".<name>.vantora-XXXXXX", see TemporaryBeside) renamed over
// it. Any failure (a folder that cannot be written, a full disk, a file-size
// limit, a failed sync or rename) leaves the old file byte for byte as it
// was, or no file where there was none, and gives the reason. The file
// replaced is treated by the rules of SaveTarget: a link at the name is
// followed and stays, the file keeps its owner, group and permission bits,
// and one that is read-only or not a regular file is refused. Two programs
// saving one file at once take turns (TakeTurn), so both succeed.
SaveResult SaveFile(const QString& path, const QByteArray& contents);
// The same for a target already resolved, whose folder the save holds, and
// whose turn it has taken (TakeTurn) unless it is a record of the program's
// own.
SaveResult SaveFile(const SaveTarget& target, const QByteArray& contents);

// Puts `temp`, written whole, in the place of `target`: it takes the
// target's attributes, is synced, and, while its name still leads to it,
// renamed over it in the folder held; the folder is synced. On a file system
// in user space it is closed just before (TemporaryBeside::LetGo): a share
// there may rename no file held open. For writers that fill the temporary
// themselves (the workbook), which take their turn (TakeTurn) on the target
// first.
SaveResult PutInPlace(TemporaryBeside& temp, const SaveTarget& target);

// Removes from `folder` (walked to and held) the temporary files that killed
// saves of one of `fileNames` left there, by the rules of
// RemoveStaleTemporaries: only files the program can show it made, never one
// a running save holds.
void RemoveInterruptedSaves(const QString& folder, const QStringList& fileNames);

} // namespace platform
