// The study folder and the study index Studies.std.
//
// Studies.std, in the program folder, holds one record of 526 bytes per study
// file of the listed folder, numbered from 1, without a header:
//   offset   0   2  record number, 16-bit little-endian
//            2 120  study title (first item of the title file), trimmed
//          122 264  the listed folder, with a trailing "/"
//          386 100  the study file's name with its extension
//          486  12  the study file's modification date ("d/M/yyyy")
//          498  10  its modification time ("H:mm:ss")
//          508  18  reserved, zeros
// Texts are in code page 1253, left-aligned, padded with blanks and cut to
// their width. The index serves the display only: the files themselves are
// always opened by the names of the folder listing, so names longer than the
// index's fields still open.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

inline constexpr int kStudyRecordLength = 526;

struct StudyListRecord {
    int16_t Number = 0;
    QString Title;
    QString Folder;
    QString FileName;
    QString Date;
    QString Time;
};

// The bytes of one record and back. A record of another length decodes to a
// record with number 0 and empty texts.
QByteArray EncodeStudyListRecord(const StudyListRecord& record);
StudyListRecord DecodeStudyListRecord(const QByteArray& bytes);

// AppPath & "Studies.std".
QString StudyIndexPath();

// The study files of `folder` that match `pattern` (such as "*.AIR", compared
// without regard to case), plain files only, in the order of their names.
QStringList ListStudyFiles(const QString& folder, const QString& pattern);

// `MakeCurrentStudiesFile`: writes the index for the study files `names` of
// `folder` (given a trailing "/" when it lacks one), the titles read from the
// title files of the season (".TAS" when isSummer is non-zero, else ".TAW").
// A study whose title file is missing or unreadable gets an empty title. The
// index is written through a temporary file; false when it cannot be written
// (an old index then stays as it was), with the reason in `error`. `records`,
// when given, receives the records built, whether or not they were written.
bool MakeCurrentStudiesFile(QString& folder, const QStringList& names, int16_t isSummer,
                            int16_t isWinter, const QString& indexPath = StudyIndexPath(),
                            QList<StudyListRecord>* records = nullptr, QString* error = nullptr);

// Record n (from 1) of the index; a record with number 0 when there is none.
StudyListRecord ReadStudyListRecord(int n, const QString& indexPath = StudyIndexPath());

// The study folder for one showing of a study-file dialog: the first item of
// "~quon.psy" with a trailing "/" when that folder exists; otherwise the
// program folder's "AIRFiles/", created when missing. "~quon.psy" is never
// rewritten here. Sets Study.AppPath.
QString StudyRootForShowing();
