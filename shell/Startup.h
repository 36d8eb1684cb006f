// Start-up of the program: the entry procedure, the program log and the
// start-up flow that follows the title window.
#pragma once

#include <QString>

// The program's name and file name as recorded in the program log.
inline const QString kProgramName = QStringLiteral("Vantora");
inline const QString kProgramFileName = QStringLiteral("Vantora.EXE");

// Takes the program folder's single-instance lock, which this process then
// holds until it ends; every start-up step that touches the program folder
// runs under it. When another running instance holds it (on a share, the
// machine that runs it is named), or the folder cannot hold a lock (a folder
// that cannot be written), says so in a message box and gives false: the
// program must end without touching any file. A lock that a machine which
// stopped left on a share is taken over only when the user answers Yes to a
// question that names that machine; No ends the start as a refusal does.
bool HoldProgramFolderLock();

// Creates the title window and shows it modeless. False when the program must
// end at once (another instance runs); the caller then ends without its event
// loop.
bool Main();

// The path of the program log ("QuonProgs.log" in the user's data folder).
QString ProgramLogPath();

// Updates this program's record (fixed 250-byte records) in the program log,
// or appends one, rewriting the log through a temporary file. A log that
// cannot be read or written is left as it was; false then, and the start-up
// goes on without a word.
bool RegisterProgramInLog(const QString& programName, const QString& programFile);

// Writes "~quon.psy" in the program folder with the default study folder
// (<program folder>/AIRFiles/) when it is missing or empty; a file with
// content is left alone. Reads Study.AppPath. False when it had to be written
// and could not be.
bool EnsureStudyFolderFile();

// The outcome of the start-up flow.
enum class StartupResult { StudyWindowOpened, ProgramEnds };

// The start-up flow that runs when the title window unloads: program log, work
// files (with what an interrupted save left beside the program's files), season
// choice (repeated after a No to the exit question), study
// window of the chosen season.
StartupResult RunStartupFlow();

// The season choice shown modally; its result is left in Study.IsSummer and
// Study.IsWinter.
void ShowSeasonChoice();
