// Why a file could not be written or read, as the program tells its user, in
// Greek: every cause a file call of the program can meet (a full disk, no
// right of access, a read-only disk, a missing folder, a busy file, a lost
// network disk, ...). Only a cause no file call is known to give keeps the
// system's words, after the lead-in "Σφάλμα συστήματος: ". Every save and
// read of the program builds its cause here.
#pragma once

#include <QFileDevice>
#include <QString>

namespace platform {

// Not an error number of the system's: a save found, at a name it had
// checked, another file than the one it checked there, and left it as it was.
inline constexpr int kOtherFileAtName = -1000;
// Nor these: the folder a save holds was removed while it saved.
inline constexpr int kFolderRemoved = -1001;
// The attributes of the file a save replaces, or of the folder a new file
// goes to, cannot be read: the file or folder cannot be opened to read, and
// the system shows no path to what the save holds open (no /proc).
inline constexpr int kFileAttributesUnreadable = -1002;
inline constexpr int kFolderAttributesUnreadable = -1003;
// A temporary file of the save's own is no longer at its name, while its
// folder is: another program (a save or a start on another machine, which a
// lock of this one does not reach) took it away.
inline constexpr int kTemporaryTakenAway = -1004;

// The cause named by a system error number (errno), or by one of the
// program's own numbers above.
QString FileErrorText(int code);
// The cause of a failure that left no error number, by the kind of error the
// file `fileName` recorded (Qt's own text for it is English).
QString FileErrorText(QFileDevice::FileError kind, const QString& fileName);
// The cause of a failed operation on `file`: by the error number the failure
// left (`code`; 0 when it left none), else by the kind of error the file
// recorded (QFileDevice::error).
QString FileErrorText(const QFileDevice& file, int code);

// Causes that no error number names.
// A name that holds something other than a regular file (a pipe, a device).
QString NotARegularFileText();
// A file that the user made read-only (no write permission bit at all).
QString ReadOnlyFileText();
// Every name tried for a temporary file beside a file is taken.
QString NoFreeTemporaryNameText();
// A link on the way to a file stands in a folder that all may write and is
// another user's: it is not followed.
QString ForeignLinkText(const QString& link);
// Two files saved together lead to one file (a link, a second name).
QString SameFileText(const QString& other);
// A writer that takes paths only (the workbook's) cannot be led safely to
// the folder held: the system shows no path to it (no /proc), and another
// user may turn the folder's own path elsewhere.
QString NoSteadyPathText();

} // namespace platform
