// Opening a stored study, for the study windows of both seasons.
//
// The road of a study window's open button is:
//   OpenedStudy opened = ReadStudyForOpen(Study.FileName, Study.FilePattern);
//   if (opened.status != OpenedStudy::Status::Ok) { ShowOpenRefusal(opened); return; }
//   if (!CommitOpenedStudy(opened)) { ShowOpenRefusal(opened); return; }
//   ... put the values of Study on the window ...
//
// ReadStudyForOpen reads the study file and its title file whole into a copy
// of the study state and changes nothing in the program: the global state,
// the work files and the study's own files stay as they are until both files
// were read. A study file of the older layout (record 13 with 8 values, 72
// items in all) is rewritten in the current layout with its date and time
// kept, and so is a title file of the older layout (the title alone) beside
// it, but only once both files have been read whole. The title alone beside a
// study of the current layout is a title file cut after its first line, not
// an older one, and is refused, as is a title file whose unit word names no
// load unit ("", "XYZ"). Any other short, long or damaged file, a file
// of the other season, or one that holds a value no study can have, is
// refused and left untouched.
//
// CommitOpenedStudy then copies the study to the work file PSY_RES.TMP and
// takes the copy over into the study state, clearing DataNotSaved; the load
// unit it takes is the one the study file's values are in (OpenedStudyUnitWord).
#pragma once

#include "shell/StudyState.h"

#include <QString>

struct OpenedStudy {
    enum class Status {
        Ok,
        StudyFileRefused,   // missing, unreadable, damaged, or not a study of this season
        TitleFileRefused,   // the title file is missing, empty, unreadable, with a
                            // unit word that names no load unit, or without its
                            // unit word beside a study of the current layout
        WorkFileFailed      // PSY_RES.TMP could not be written (CommitOpenedStudy)
    };
    Status status = Status::StudyFileRefused;
    QString studyPath;        // the chosen path, with the season's extension
    QString titlePath;        // its title file
    StudyState state;         // the study as read (with Ok)
    QString kindWord;         // record 1: "AAA_NA", "AA_100", "NA_PAF", "NA_DPF"
    int16_t unitCode = 0;     // record 1: 0 metric, 1 English, 32 Btu/h with °C
    QString title;            // from the title file
    QString unitWord;         // from the title file ("KCAL" for the older layout)
    bool studyUpgraded = false;   // the study file was of the older layout
    bool titleUpgraded = false;   // the title file was of the older layout
    bool fileCurrent = false;     // the study file is now in the current layout
};

// Reads the study at `path` for the season of `pattern` ("*.AIR" summer,
// "*.WIR" winter); the pattern's extension is added to a path that does not
// end in it (in any case). `current` is the state the copy starts from.
OpenedStudy ReadStudyForOpen(const QString& path, const QString& pattern, const StudyState& current = Study);

// Writes PSY_RES.TMP as a copy of the opened study and takes the study over
// into `s`: its values, StudyTitle, LoadUnitName, FileName (the study path)
// and DataNotSaved = 0. When the work file cannot be written, `s` is left as
// it was, opened.status becomes WorkFileFailed and the result is false.
bool CommitOpenedStudy(OpenedStudy& opened, StudyState& s = Study);

// The load-unit word under which an opened study's values read as they are.
// The study file's own unit code decides, whatever its title file says (the
// two may come from different saves, or the results may have been saved
// while they showed the other unit system): 1 (English) gives "BTU", 32
// (Btu/h loads with °C) "BTUh", 0 (metric) the title file's word when it
// names a metric load unit ("WATT", "KCAL", "KW", "RT"), else "KCAL".
QString OpenedStudyUnitWord(const QString& titleWord, int16_t unitCode);

// Takes the load unit in which a study file of unit code `unitCode` opens
// (OpenedStudyUnitWord of its title word `titleWord`) as the study window
// takes a chosen unit: the flags, codes and word of SetLoadUnits, and the
// word as the one the window's values are in, all in Study. Returns the word.
QString TakeOpenedLoadUnit(const QString& titleWord, int16_t unitCode);

// The message box of a refused opening (stop icon, OK). Nothing else.
void ShowOpenRefusal(const OpenedStudy& opened);
