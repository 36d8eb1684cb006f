// The program folder and its work files: paths with a trailing "/", tests for
// a file, the study folder, the deletion of the work files and a short wait.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The path followed by "/" unless it already ends in "/" (an empty path
// gives "/").
QString AddBackslash(const QString& path);

// The program folder with one trailing "/"; also stored in Study.AppPath.
QString ProgramFolderPath();

// exists = -1 when the path (wildcards * and ? allowed in its file name)
// names a file that is neither hidden nor a folder, else 0. Never fails.
void FileExists(const QString& path, int16_t& exists);

// As FileExists, and len = the file's length in bytes when found. A pattern
// with wildcards gives exists = 0 and len = 0 (its length cannot be read).
void FileExistsLen(const QString& path, int16_t& exists, int32_t& len);

// The longest file name the file system takes, in bytes of its encoding.
inline constexpr int kMaxFileNameBytes = 255;

// A name the program makes from another one: `name` (a bare name, or a path
// whose last part is one) followed by `ending` (a suffix and an extension,
// "_PSS.xlsx"). When that would be longer than kMaxFileNameBytes in the file
// system's encoding, the last part of `name` is shortened at its end, on whole
// characters, until it fits; the folder and `ending` stay whole.
QString FitFileName(const QString& name, const QString& ending);

// The study folder file of the program folder.
inline const QString kStudyFolderFile = QStringLiteral("~quon.psy");

// The study folder kept as the first item of "~quon.psy" in the program
// folder, with a trailing "/"; "" when the file is missing, empty or
// unreadable, or when the item names no folder of this system (a relative
// path, as a Windows path is here, or one holding a NUL), which would lead
// saves into whatever folder the program was started from. Sets
// Study.AppPath.
QString GetSavedFolder();

// The work files of the program folder, in the order they are deleted.
const QStringList& WorkFileNames();

// Deletes the work files of the program folder, skipping silently any that
// cannot be deleted. Sets Study.AppPath.
void DeleteTempFiles();

// Waits `seconds`, letting window events run (at least once), on a
// monotonic clock.
void Pause(float seconds);
