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

// The entries of the list, in order; reading stops at the first item that is
// not a quoted text. A missing file gives none.
QStringList ReadRecentFiles(const QString& path = RecentFilesPath());

// The line the list shows for an entry: the name and then the place of the
// file. The first filling pads the name with blanks to 64 characters (a
// longer name is followed by one blank); the filling after a removal puts ten
// full stops after the name.
QString RecentListLine(const QString& entry, bool afterRemoval);

// Rewrites the list without its entry n (from 1), through a temporary file.
// False when it cannot be written (the list is then as it was); a list with
// fewer entries is rewritten whole.
bool RemoveRecentEntry(int n, const QString& path = RecentFilesPath());

// Whether an entry may be taken as the current file: it names an existing
// file whose extension is ".KVK" (summer) or ".XVK" (winter), in any case.
bool RecentEntryUsable(const QString& entry);
