// The temporary file of a writer that must be given a file name of its own
// (the workbook writer), beside the file it will replace.
#pragma once

#include <QString>
#include <memory>

class QTemporaryFile;

namespace platform {

// A new, empty regular file ".<name>.XXXXXX" (six letters or digits) beside
// `target`, readable by its owner alone, held locked (flock) for the life of
// the object, so that no other save takes it for a stale one. Before it is
// made, the stale temporaries of the same target are removed
// (RemoveStaleTemporaries). The writer renames it over the target when it is
// whole; whatever is still there under its name when the object goes is
// removed, so a failed save leaves nothing behind.
class TemporaryBeside {
public:
    explicit TemporaryBeside(const QString& target);
    ~TemporaryBeside();
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    bool ok() const { return file_ != nullptr; }
    QString path() const { return path_; }
    // Why it could not be made (the system's reason).
    QString error() const { return error_; }

private:
    std::unique_ptr<QTemporaryFile> file_;
    QString path_;
    QString error_;
};

// Removes the temporaries that killed saves of `target` left beside it: files
// named exactly as TemporaryBeside names them for that target, plain files
// (never a link, a folder or any other kind) of this user with no other name,
// that no running save holds locked. Nothing else is touched.
void RemoveStaleTemporaries(const QString& target);

} // namespace platform
