// Messages and questions shared by every window.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The title of the shared warning boxes ("  ! !   ΠΡΟΣΟΧΗ   ! ! ").
extern const QString kWarningTitle;

// The lines of a message joined with the character 13, the line break of
// message boxes.
QString MessageText(const QStringList& lines);

// Two system beeps, one right after the other.
void DoubleBeep();

// When the load program has left unsaved results ("DATARES.TMP" in the
// program folder), asks whether to save them first: No clears
// Study.DataNotSaved, Cancel (or a box closed without an answer) leaves
// "CANCEL" in Study.Answer, Yes changes nothing. Sets Study.AppPath.
void AskSaveUnsavedData();

// Two beeps and the warning that the file `fileName` of the program folder
// could not be written (the earlier file, if any, is kept as it was).
void ShowFileNotWrittenMessage(const QString& fileName);

// Two beeps; with code 1 the warning that the spreadsheet program is missing.
void ShowExcelMissingMessage(int16_t code);

// A message of a window's message procedure, chosen by its code: sets
// Study.ErrorCode to `code`, runs `show` (which reads the code and may leave
// the user's answer, "YES", "NO" or "CANCEL", in Study.Answer), then clears the
// code and the answer and returns the answer ("" when none was given).
QString ShowCodedMessage(int16_t code, const std::function<void()>& show);
