// A file's date and time as texts: read before a study file is rewritten and
// set again afterwards, so the file keeps the date and time it had.
//
// The date text is always day/month/four-digit year ("d/M/yyyy", e.g.
// "5/3/2024") in the order the reader expects, whatever the regional order of
// the short date, and the time text is the 24-hour clock ("H:mm:ss").
#pragma once

#include <QString>
#include <cstdint>

// Reads the file's last-write date and time (local time). A missing file gives
// empty texts and zero parts.
void GetFileDateTime(const QString& path, QString& dateText, QString& timeText, int16_t& year,
                     int16_t& month, int16_t& day, int16_t& hour, int16_t& minute, int16_t& second);

// Sets the file's last-write and last-access times to the local date and time
// in `dateTime` ("d/M/yyyy H:mm:ss"); a text without its date or time part is
// completed in place with the file's own. A missing or read-only file, or a
// text that is no valid date and time, leaves the file as it was; nothing is
// reported. The date and time that GetFileDateTime read of the same file give
// back the very instant read, also in the hour that clocks going back repeat.
void SetFileDateTime(const QString& path, QString& dateTime);

// Completes `dateTime` with the file's own date or time where it lacks one and
// reads its parts. Clock markers at the end of the text: "µµ", "mm", "pm" for
// the afternoon and "pµ", "am" for the morning, compared exactly.
void SplitDateTime(const QString& path, QString& dateTime, QString& dateText, QString& timeText,
                   int16_t& year, int16_t& month, int16_t& day, int16_t& hour, int16_t& minute,
                   int16_t& second);
