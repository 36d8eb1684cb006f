// The recent-studies list of the load program, RecentFiles.txt in the program
// folder: one quoted path a line. This program reads it and removes entries
// from it; it never adds any.
#pragma once

#include <QString>
#include <QStringList>

// AppPath & "RecentFiles.txt".
QString RecentFilesPath();

// `FileData`: an entry split into drive letter, folder and file name. Both
// "\" and "/" separate folders. "C:\KF\A.KVK" gives C, "\KF", "A.KVK";
// "C:\A.KVK" gives C, "", "A.KVK"; "/st/A.KVK" gives "", "/st", "A.KVK".
struct RecentEntryParts {
    QString drive;
    QString folder;
    QString name;
    QChar separator = u'/';   // the separator the entry uses
};
RecentEntryParts FileData(const QString& entry);

// One line of the list as it lies on disk, its line end included. A line
// that holds one quoted text (blanks around it allowed) is understood as an
// entry; any other line (empty, cut short, several items, bytes of another
// kind) is not, and is kept as it is.
struct RecentFilesLine {
    QByteArray bytes;
    bool understood = false;
    QString entry;
};
// The lines of the list in order; none for a missing file. A list that is
// there but cannot be read whole (no read permission, a folder or any other
// kind of file in its place, far larger than a list, a failed read) gives no
// lines and the reason in `error`; `error` is left empty otherwise.
QList<RecentFilesLine> ReadRecentFilesLines(const QString& path = RecentFilesPath(), QString* error = nullptr);

// The entries of the list, in order: the understood lines; a line that is not
// understood is passed over and the lines after it are read on.
QStringList ReadRecentFiles(const QString& path = RecentFilesPath(), QString* error = nullptr);

// The line the list shows for an entry: the name and then the place of the
// file. The first filling pads the name with blanks to 64 characters (a
// longer name is followed by one blank); the filling after a removal puts ten
// full stops after the name.
QString RecentListLine(const QString& entry, bool afterRemoval);

// Why a removal failed: the list could not be read (or is not there), and
// was not written; or it could not be written. Either way it is as it was.
struct RecentRemovalFailure {
    bool notRead = false;
    QString cause;
};

// Rewrites the list without its entry n (from 1, counted among the
// understood lines), through a temporary file; every other line, understood
// or not, is written back byte for byte. A list with fewer entries is
// rewritten whole. False, with the reason in `failure`, when the list cannot
// be read whole (it is then never written) or cannot be written.
bool RemoveRecentEntry(int n, const QString& path = RecentFilesPath(), RecentRemovalFailure* failure = nullptr);

// Whether an entry may be taken as the current file: it names an existing
// file whose extension is ".KVK" (summer) or ".XVK" (winter), in any case.
bool RecentEntryUsable(const QString& entry);
