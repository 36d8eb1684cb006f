// Study files on disk: the extension and bare name of a study path, the
// companion files of a study, and the writing of a study's files together.
//
// Paths are the host's own; where a path is split, both "/" and "\" count as
// separators, so a path written on another system splits the same way.
#pragma once

#include "platform/SaveTogether.h"
#include "shell/StudyState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The study path as it is opened or saved: `path` followed by the last four
// characters of `pattern` in capitals (".AIR", ".WIR") unless its own last
// four characters already are those, in any case. So "Test" gives
// "Test.AIR", "Test.air" stays, and "Test.txt" gives "Test.txt.AIR".
QString WithStudyExtension(const QString& path, const QString& pattern);

// `StudyNameFromPath`: the bare name of s.FileName (its last four characters
// and its folder removed) into s.StudyName and s.FileName. A FileName without
// a folder, or an empty one, leaves both as they were. Callers keep FileName
// aside and put it back.
void StudyNameFromPath(StudyState& s = Study);

// The bare study name of `path` as StudyNameFromPath gives it, or `whenNone`
// when the path holds no folder.
QString BareStudyName(const QString& path, const QString& whenNone = QString());

// The companion files of the study at `studyPath`: the same name with ".GND",
// ".MDF", ".SWC", and ".SWL" in a summer study or ".WWL" in a winter one. The
// title file is not among them.
QStringList StudyCompanionPaths(const QString& studyPath, int16_t isSummer, int16_t isWinter);

// Deletes the companion files that exist; one that cannot go is passed over.
void DeleteStudyCompanions(const QString& studyPath, int16_t isSummer, int16_t isWinter);

// The journal of the saves of files together, in the program folder: it
// stays only when the program was stopped in the middle of such a save.
inline const QString kSaveJournalFile = QStringLiteral("StudySave.jnl");

// Saves the files together (platform::SaveFilesTogether), the journal in the
// program folder: after a failure they are all as they were, or the result
// says what each holds; a program stopped between the renames has them
// completed at its next start. True when all were saved.
bool SaveFilesTogether(const std::vector<std::pair<QString, QByteArray>>& files);
platform::SaveTogetherResult SaveFilesTogetherWithOutcome(const std::vector<std::pair<QString, QByteArray>>& files);

// Whether `targets` are what a study save writes together: a study file
// (".AIR" or ".WIR", in any case) and then its title file (".TAS", ".TAW").
bool IsStudyPairSave(const QStringList& targets);

// At start, under the program folder's lock and before the work files are
// cleared: completes or undoes the study saves that a stopped program left
// in the journal. Saves that cannot be settled are kept for the next start
// and listed, with their files, in a message box.
void CompleteInterruptedStudySave();

// The lines of that message.
QStringList PendingStudySavesText(const std::vector<platform::PendingSave>& pending, const QString& journalPath);
