// The record files of the studies, in the text record format of TextRecords.h
// (code page 1253, CR LF records, quoted texts, point decimals):
//   PSY_DAT.TMP   `StudyInputFile`   the inputs of one calculation (8 records)
//   PSY_RES.TMP   `StudyResultsFile` inputs and results (14 records; the saved
//                                    study files .AIR and .WIR are copies)
//   SUM_KCALH.tmp the loads as typed in the summer window (1 record)
//   PSDATA.TMP    snapshot of the summer design conditions (3 records)
//
// Writers build the whole file and save it in one go (temporary file renamed
// over the old one); they return false when the file cannot be written.
// Readers read item by item into a copy of the state and assign it only when
// the whole file was read and nothing but blanks follows; otherwise the state
// passed in is left exactly as it was and the status says why.
#pragma once

#include "shell/StudyState.h"
#include "shell/TextRecords.h"

#include <QString>

using RecordStatus = TextRecordReader::Status;  // Ok, EndOfFile, Malformed, CannotOpen

// Paths of the work files in the program folder.
QString StudyInputFilePath();    // PSY_DAT.TMP
QString StudyResultsFilePath();  // PSY_RES.TMP
QString LoadsFilePath();         // SUM_KCALH.tmp
QString PSDataFilePath();        // PSDATA.TMP

// --- PSY_DAT.TMP. Record 1 carries the kind word ("AAA_NA", "AA_100", "NA_PAF",
// "NA_DPF") and `EnglishUnits`; record 6 carries `SupplyDB`.
bool WriteStudyInputFile(const QString& kindWord, const StudyState& state = Study,
                         const QString& path = StudyInputFilePath());
// Reads all eight records; the second item of record 1 goes to `EnglishUnits`
// (a reader that wants it apart reads into a scratch copy of the state).
RecordStatus ReadStudyInputFile(QString& kindWord, StudyState& state = Study,
                                const QString& path = StudyInputFilePath());

// --- PSY_RES.TMP and the study files.
enum class ResultsLayout {
    Current,  // 14 records, record 13 with 13 items
    Older     // record 13 with 8 items (no new coil point)
};
// `unitCode` is record 1's second item (the value of `EnglishUnits`, or the
// results window's own code). Record 11 carries `GivenCoilOutDB`.
bool WriteStudyResultsFile(const QString& kindWord, int16_t unitCode,
                           const StudyState& state = Study,
                           const QString& path = StudyResultsFilePath(),
                           ResultsLayout layout = ResultsLayout::Current);
// The bytes of that file.
QByteArray StudyResultsFileBytes(const QString& kindWord, int16_t unitCode, const StudyState& state = Study,
                                 ResultsLayout layout = ResultsLayout::Current);
// Reading a file of the older layout with `Current` gives EndOfFile (that is how
// the older layout is recognised), also when one of its shifted items does not
// fit the type read in its place. Read with `Older`, `NewCoilDB`, `NewCoilWB`,
// `NewCoilRH`, `NewCoilH` and `NewCoilWgr` become 0.
RecordStatus ReadStudyResultsFile(ResultsLayout layout, QString& kindWord, int16_t& unitCode,
                                  StudyState& state = Study,
                                  const QString& path = StudyResultsFilePath());

// --- SUM_KCALH.tmp: the typed sensible and latent loads, in the window's unit.
bool WriteLoadsFile(double sensible, double latent, const QString& path = LoadsFilePath());
// `sensible` and `latent` change only when the status is Ok.
RecordStatus ReadLoadsFile(double& sensible, double& latent, const QString& path = LoadsFilePath());

// --- PSDATA.TMP: the numbers of the summer window's boxes, in the units shown.
struct PSDataSnapshot {
    float OutDB = 0, OutWB = 0, OutRH = 0, OutAH = 0;
    float RoomDB = 0, RoomWB = 0, RoomRH = 0, RoomAH = 0;
    float SensLoad = 0, LatLoad = 0;
};
bool WritePSDataFile(const PSDataSnapshot& values, const QString& path = PSDataFilePath());
// Nothing in the program reads it; offered for completeness and the tests.
RecordStatus ReadPSDataFile(PSDataSnapshot& values, const QString& path = PSDataFilePath());
