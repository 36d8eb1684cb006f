// The file dialogs of the program: a Save As dialog shown through ExecModal,
// so that a test operates it like any modal window (select a file, accept).
#pragma once

#include <QString>

class QWidget;

namespace platform {

// Object name of the Save As dialog (a QFileDialog), for tests.
inline constexpr char kSaveDialogName[] = "SaveFileDialog";

// Shows a Save As dialog over `parent` that starts in `folder` with the file
// name `proposed` and the filter `filter` ("Name (*.ext)"). Returns the full
// path chosen, or an empty text when it was cancelled or no name was given.
// The dialog asks nothing about an existing file; callers ask their own
// question.
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& proposed,
                        const QString& filter);

} // namespace platform
