// The journal of the saves together (SaveTogether.h): a line for each save
// that is not over, which the save writes before it starts, rewrites at each
// change of its state, and takes out when it is over.
//
// A line holds the save's state, a tag of its form, then for each file its
// path, the random parts of the names of its temporary files beside it
// (".<name>.new-XXXXXX", ".<name>.old-XXXXXX", "-" when there was no file),
// the identity of its folder ("device:inode") and the SHA-256 of its old
// content ("-" when there was no file) and of its new one, all separated by
// tabs. A path's "%", tab and line ends are written as %XX. With the folder
// and the contents recorded, a later start can show that the files it would
// act on are those the save left. Every field is needed, so a line cut
// anywhere is damaged, not a save of fewer files.
//
// Lines of earlier versions record no folder and no content: the state, then
// path and random parts a file. The first version wrote the state alone on
// the first line and then a line a file; a journal read whole in that form is
// one save, any other is read a line at a time.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace platform {

struct SaveTarget;

inline const QString kSavePrepared = QStringLiteral("prepared");     // nothing renamed yet
inline const QString kSaveCommitted = QStringLiteral("committed");   // every new file whole: the renames go on
inline const QString kSaveUndoing = QStringLiteral("undoing");       // a rename failed: the old files go back

// One file of a save together, as the save plans it and its line records it.
struct SavedFile {
    QString target;          // the file replaced: absolute, its links followed
    QString fresh;           // the name of its new content beside it, until it takes the target's name
    QString old;             // the name of its old content kept aside; empty when there was no file
    bool existed = false;    // a file was there before the save
    QByteArray folder;       // the identity of its folder when the save began
    QByteArray oldDigest;    // of what the file held before; empty when there was none
    QByteArray newDigest;    // of the new content
};

// One save of the journal, as read.
struct JournalEntry {
    QByteArray line;          // its text, kept as it is while the save is pending
    QString state;
    std::vector<SavedFile> files;
    bool readable = false;    // every field read
    bool recorded = false;    // folders and contents recorded (not in earlier versions' lines)
};

// The digest recorded of a content.
QByteArray ContentDigest(const QByteArray& bytes);

// The identity of the folder held as `folder`, as a line records it; empty
// when it cannot be seen.
QByteArray FolderIdentity(int folder);

QByteArray JournalLine(const QString& state, const std::vector<SavedFile>& files);
std::vector<JournalEntry> ReadJournalEntries(const QByteArray& bytes);

enum class JournalFound { None, NotAFile, Read, Unreadable };

// Reads the journal `journal` (ResolveOwnRecord): never through a link,
// never waiting on a pipe or a device, a regular file of a bounded size only.
// Anything else at its name is no journal of this program (NotAFile), which
// the next save replaces.
JournalFound ReadJournal(const SaveTarget& journal, QByteArray& bytes, QString& error);

// Writes the journal afresh through a temporary file beside it, renamed over
// it, so that a link or any other file at its name is replaced, never written
// through; it is its owner's alone, whatever the umask. No bytes: no journal.
bool WriteJournal(const SaveTarget& journal, const QByteArray& bytes, QString& error);

} // namespace platform
