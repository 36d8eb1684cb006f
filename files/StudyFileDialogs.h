// The study-file dialogs as the open and save roads call them, the overwrite
// question, and the checks of a file name typed or pasted into the own file
// dialog.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

// `ShowStudyFileDialog`: the study-title list for an open request
// (Study.OpenStudyRequest), else the own file dialog for a save request
// (Study.SaveStudyRequest), else nothing. The chosen path is left in
// Study.FileName ("Escape" when the dialog was closed without a choice).
void ShowStudyFileDialog();

// `ConfirmOverwrite`: asks whether the existing study Study.FileName may be
// replaced. Yes leaves 10 in Study.ErrorCode, No -1. Nothing is deleted here:
// the save replaces the file and removes its companions only once the new
// study is written whole.
void ConfirmOverwrite();

// The key filter of the file-name box: whether a typed character may enter a
// name. Letters, digits, the blank, ! & - @ _ ~ and the Greek letters of code
// page 1253 (codes 32 to 230) pass; the regional decimal separator
// (`decimalSepCode`), the characters that have a meaning in paths or
// patterns, and characters outside the code page do not.
bool FileNameCharPasses(QChar c, int16_t decimalSepCode);

// The text with every character that the key filter refuses removed (pasted
// or dropped text).
QString FilterFileNameText(const QString& text, int16_t decimalSepCode);

// Whether `name` can be taken as the name of a file inside the chosen folder:
// not empty or blank, no folder separator, no "..", no wildcard, no control
// character, and not the bare "." (a full stop of an extension is allowed).
bool IsSafeStudyFileName(const QString& name);
