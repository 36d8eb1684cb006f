/*
 * Leads the user through the choice of a study file, asks before a file is replaced and judges
 * file names. The two dialogs never call each other: each sets SwitchRequested, and the loop here
 * opens the other one until a dialog closes without it. Names are judged in steps, from the single
 * character through the filtered text to the whole name, and FileNameRefusal turns the last
 * verdict into a message.
 */
#include "files/StudyFileDialogs.h"

#include "files/FrmFileOS.h"
#include "files/FrmOpenSave.h"
#include "platform/Beep.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "shell/Messages.h"
#include "shell/StudyState.h"

void ShowStudyFileDialog()
{
    // The two dialogs can hand over to each other as often as the user
    // switches; each showing is a fresh window.
    enum class Next { None, TitleList, OwnDialog };
    Next next = Study.OpenStudyRequest != 0   ? Next::TitleList
                : Study.SaveStudyRequest != 0 ? Next::OwnDialog
                                              : Next::None;
    while (next != Next::None) {
        if (next == Next::TitleList) {
            // Lives only for this pass, so it is gone before the other dialog is built; its flag
            // must be read before the block ends.
            FrmOpenSave dialog;
            platform::ExecModal(dialog);
            next = dialog.SwitchRequested ? Next::OwnDialog : Next::None;
        } else {
            FrmFileOS dialog;
            platform::ExecModal(dialog);
            next = dialog.SwitchRequested ? Next::TitleList : Next::None;
        }
    }
}

void ConfirmOverwrite()
{
    DoubleBeep();
    platform::Beep();
    platform::Beep();
    const QString first = QStringLiteral("!! Το Αρχείο αυτό, υπάρχει ήδη !!");
    const QString second = QStringLiteral("Θέλετε να το αντικαταστήσω ?");
    // Blanks centre the shorter line under the longer: 33 and 28 characters give (33 - 28) / 2 =
    // 2.
    const QString text = first + QChar(13) + QString((first.size() - second.size()) / 2, u' ') + second;
    const platform::MsgAnswer answer =
        platform::ShowMessageBox(text, platform::MsgButtons::YesNo, platform::MsgIcon::Critical,
                                 QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! "), 2);
    Study.ErrorCode = answer == platform::MsgAnswer::Yes ? 10 : -1;
}

bool FileNameCharPasses(QChar c)
{
    return c != u'/' && c != u'\\' && c != u'*' && c != u'?' && c.category() != QChar::Other_Control;
}

QString FilterFileNameText(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        // The full stop is compared with the text kept so far, not with the character before it in
        // the input. In "a.*.b" the star falls out, the second full stop would then follow the
        // first, and the result is "a.b".
        if (FileNameCharPasses(c) && !(c == u'.' && kept.endsWith(u'.')))
            kept += c;
    }
    return kept;
}

bool IsSafeStudyFileName(const QString& name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u'*' || c == u'?' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString FileNameRefusal(const QString& name, bool saving)
{
    if (!IsSafeStudyFileName(name))
        return QStringLiteral("Δώστε ένα Όνομα χωρίς τους χαρακτήρες / \\ * ? και χωρίς ..");
    // Blanks around the name do not hide a full stop at either end.
    const QString bare = name.trimmed();
    // The name is not blank here, as the check above has refused that.
    if (bare.endsWith(u'.'))
        return QStringLiteral("Δώστε ένα Όνομα που δεν τελειώνει σε τελεία ( . )");
    // Only a save is refused, so an existing file with such a name can still be opened by typing
    // it.
    if (saving && bare.startsWith(u'.'))
        return QStringLiteral("Δώστε ένα Όνομα που δεν αρχίζει από τελεία ( . ) :") + QChar(13) +
               QStringLiteral("ένα τέτοιο Αρχείο είναι κρυφό και δεν φαίνεται στις λίστες");
    return {};
}
