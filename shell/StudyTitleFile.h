// The title file of a study: a small companion file beside the study file
// (.TAS for a summer study, .TAW for a winter study) that holds the study's
// title and the word of its load unit, two quoted items, one per line (CR LF),
// in code page 1253. A title file of the older layout holds the title alone.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

struct StudyState;

// The title file of the study at `studyPath`: the path without its last four
// characters (the extension with its dot) followed by ".TAS" when `isSummer`
// is non-zero, else ".TAW" when `isWinter` is non-zero. The season decides the
// extension, not the path's own, so a title file's path gives itself back.
// Gives "" when there is no title file to write: an empty path, the "Escape"
// of a cancelled file dialog, a path of four characters or fewer, or neither
// season set (the study file itself must never be taken for its title file).
QString StudyTitleFilePath(const QString& studyPath, int16_t isSummer, int16_t isWinter);

// The load-unit word of the load-unit flags of `s`, the first that holds:
// "WATT", "KCAL", "KW", "RT", "BTUh", and "BTU" for the Btu/h flag with
// MetricUnits 0. With none of these it gives `s.LoadUnitName` unchanged.
QString LoadUnitWordFromFlags(const StudyState& s);

// The title as the title file can hold it: the file writes the title as one
// quoted item on one line, so double quotes are removed and line breaks, tabs
// and other control characters become blanks.
QString StorableTitle(const QString& title);

// Whether a title box refuses `c`: the double quote, and every character
// that code page 1253 has no place for (the file would hold "?" for it).
bool TitleCharRefused(QChar c);

// The title as a title box keeps it: StorableTitle, without the characters
// TitleCharRefused names.
QString TitleBoxText(const QString& title);

// The bytes of a title file with the two items.
QByteArray StudyTitleFileBytes(const QString& title, const QString& unitWord);

// Writes the title file `path` anew (the title as StorableTitle gives it) with the two items, through a temporary
// file renamed over the old one. False when it cannot be written (the old
// file, if any, is then left as it was).
bool WriteStudyTitleFile(const QString& path, const QString& title, const QString& unitWord);

struct StudyTitleContents {
    enum class Status {
        Ok,              // both items read, the unit word one of the six
        OlderLayout,     // the title alone; unitWord is "KCAL"
        UnknownUnitWord, // both items read, but the unit word ("", "XYZ", "kcal")
                         // names no load unit: damaged, the title still shows
        Failed           // missing, unreadable, empty or malformed file
    };
    Status status = Status::Failed;
    QString title;
    QString unitWord;
};

// Reads a title file. An older file (the title alone) gives the unit word
// "KCAL" and says so, so that the caller can rewrite it in the current layout
// (UpgradeStudyTitleFile). The same bytes are also what a title file cut after
// its first line leaves: the study file beside it tells the two apart (see
// ReadStudyForOpen). A file with items beyond the two is malformed. A unit
// word other than "WATT", "KCAL", "KW", "RT", "BTUh" and "BTU" (exact case)
// gives UnknownUnitWord with the word as it stands: no load unit can be
// taken from it, and a study beside it is refused.
StudyTitleContents ReadStudyTitleFile(const QString& path);

// Rewrites an older title file in the current layout with the unit word
// "KCAL", keeping the file's date and time. False when it cannot be written.
bool UpgradeStudyTitleFile(const QString& path, const QString& title);
