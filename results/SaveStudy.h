// Saving the study of the results window: the study file (.AIR, .WIR) with
// the loads as typed, and its title file (.TAS, .TAW) beside it.
#pragma once

#include "results/ResultsState.h"
#include "shell/StudyState.h"

#include "platform/SaveTogether.h"

#include <QString>
#include <QStringList>

// `SavePSFile`: asks for the file in the own file dialog (save request) and
// saves the study there. The study file and its title file are written to
// temporary files and renamed over the old ones only when both were written
// whole; the companions of a replaced study are deleted after that. Only a
// successful save clears s.DataNotSaved and leaves s.FileName on the title
// file; a cancelled dialog empties s.FileName; a failed save shows why and
// puts s.FileName back as it was. The loads of the state and of PSY_RES.TMP
// stay those of the calculation. True when the study was saved.
bool SaveStudyFromResults(const ResultsWindowState& w, StudyState& s = Study);

// Writes the study `s` to `studyPath` and its title file, as the save does
// once the name is chosen (the loads as typed, the fresh air as given). True
// when both files were written; after a failure both are as they were, or
// `outcome` says what each holds.
bool WriteStudyFiles(const QString& studyPath, const ResultsWindowState& w, StudyState& s,
                     platform::SaveTogetherResult* outcome = nullptr);

// The values the study file of `s` holds: the study as held, with the loads
// as typed (summer), the outdoor and room states as typed, and the load-unit
// word of the file's unit code (LoadUnitName), which its title file carries.
StudyState StudyFileValues(const ResultsWindowState& w, const StudyState& s);

// The lines of the message of a save that failed: the study, the cause, and
// what is on disk: the files as they were, or, where they could not be put
// back, each file and what it now holds.
QStringList FailedStudySaveText(const QString& studyPath, const platform::SaveTogetherResult& outcome);
