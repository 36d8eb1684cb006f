#include "platform/FileDialogs.h"

#include "platform/Modal.h"

#include <QFileDialog>

namespace platform {

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& proposed,
                        const QString& filter)
{
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setObjectName(QLatin1String(kSaveDialogName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Our own dialog, so that it goes through ExecModal; the callers ask
    // before they replace a file.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (ExecModal(dialog) != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty() || QFileInfo(files.front()).isDir())
        return {};
    return files.front();
}

} // namespace platform
