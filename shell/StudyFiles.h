// Study files on disk: the extension and bare name of a study path, the
// companion files of a study, and the writing of a study's files together.
//
// Paths are the host's own; where a path is split, both "/" and "\" count as
// separators, so a path written on another system splits the same way.
#pragma once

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

// Saves the files one after the other through the save helper (a temporary
// file beside each, every write checked, then renamed over the old one). When
// one cannot be saved, those saved before it are put back as they were, and
// the result is false: the files are then as they were before the call.
bool SaveFilesTogether(const std::vector<std::pair<QString, QByteArray>>& files);
