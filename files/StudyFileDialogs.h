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

// `ConfirmOverwrite`: asks whether the existing study Study.FileName (or the
// title file that lies under its name) may be replaced. Yes leaves 10 in Study.ErrorCode, No -1. Nothing is deleted here:
// the save replaces the file and removes its companions only once the new
// study is written whole.
void ConfirmOverwrite();

// The key filter of the file-name box: whether a typed character may enter a
// name. Every character a file name can hold passes (Greek letters small and
// capital, accents, the full stop of "Κτίριο.1", the blank, punctuation)
// except the folder separators / and \, the wildcards * and ?, and control
// characters.
bool FileNameCharPasses(QChar c);

// The text with every character that the key filter refuses removed, and a
// full stop that would follow another ("..") left out (pasted, dropped or
// typed text).
QString FilterFileNameText(const QString& text);

// Whether `name` can be taken as the name of a file inside the chosen folder:
// not empty or blank, no folder separator, no "..", no wildcard, no control
// character, and not the bare "." (a full stop of an extension is allowed).
bool IsSafeStudyFileName(const QString& name);

// Why the own file dialog cannot take `name`, as the line its message shows,
// or "" when it can: a name IsSafeStudyFileName refuses; a name ending in a
// full stop, after which the extension would follow ("abc." would be saved as
// "abc..AIR", which no dialog opens); and for a save (`saving`) a name
// beginning with one, which makes a hidden file that neither list shows.
// Blanks before or after the full stop count for nothing: "abc. " and " .abc"
// are refused as "abc." and ".abc" are.
QString FileNameRefusal(const QString& name, bool saving);
