// Saving a whole file so that a failure never loses what was there: the new
// content goes to a temporary file beside the old one, every byte of it is
// checked on its way to the disk, and only then is it renamed over the old
// file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

} // namespace platform
