/*
 * Builds the shared warning boxes and passes the user's choices on through the global Study state
 * instead of return values. The warnings beep first, then block on a message box with lines joined
 * by MessageText. ShowCodedMessage wraps such a box for a window, turning the answer left in Study
 * into a return value.
 */
#include "Messages.h"

#include "Files.h"
#include "StudyState.h"
#include "platform/Beep.h"
#include "platform/MessageBox.h"

const QString kWarningTitle = QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! ");

QString MessageText(const QStringList& lines)
{
    return lines.join(QChar(13));
}

void DoubleBeep()
{
    platform::Beep();
    platform::Beep();
}

void AskSaveUnsavedData()
{
    // The file name is appended without a separator, so the folder path must already end in one.
    const QString folder = ProgramFolderPath();
    int16_t exists = 0;
    FileExists(folder + QStringLiteral("DATARES.TMP"), exists);
    if (exists == 0)
        return;
    DoubleBeep();
    const QString text = MessageText({
        QStringLiteral("!! Υπάρχουν Δεδομένα, που ΔΕΝ έχουν < σωθεί > !!"),
        QString(8, u' ') + QStringLiteral("Θέλετε να < σώσω > τα Δεδομένα ?"),
    });
    const auto answer = platform::ShowMessageBox(text, platform::MsgButtons::YesNoCancel,
                                                 platform::MsgIcon::Critical, kWarningTitle, 1);
    if (answer == platform::MsgAnswer::Yes)
        return;
    // Only the flag changes here; DATARES.TMP stays on disk, so a later call that still finds it
    // asks again.
    if (answer == platform::MsgAnswer::No)
        Study.DataNotSaved = 0;
    else
        Study.Answer = QStringLiteral("CANCEL");
}

void ShowFileNotWrittenMessage(const QString& fileName)
{
    DoubleBeep();
    const QString text = MessageText({
        QStringLiteral("... ΔΕΝ ήταν δυνατή η εγγραφή του Αρχείου ") + fileName
            + QStringLiteral(" στον Φάκελο του Προγράμματος ..."),
        QStringLiteral("... Ελέγξτε τον ελεύθερο χώρο και τα δικαιώματα ..."),
    });
    platform::ShowMessageBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                             kWarningTitle, 1);
}

void ShowExcelMissingMessage(int16_t code)
{
    DoubleBeep();
    if (code != 1)
        return;
    const QString text =
        QStringLiteral("... Το Πρόγραμμα < Microsoft Excel >, ΔΕΝ είναι εγκατεστημένο στο Σύστημα αυτό ...")
        + QChar(13) + QString(82, u' ') + QChar(13) + QString(9, u' ')
        + QStringLiteral("... Μπορείτε να κάνετε Εκτύπωση, μόνο μέσω του Προγράμματος ...")
        + QString(10, u' ') + QChar(13);
    platform::ShowMessageBox(text, platform::MsgButtons::OK, platform::MsgIcon::Information,
                             kWarningTitle, 1);
}

QString ShowCodedMessage(int16_t code, const std::function<void()>& show)
{
    Study.ErrorCode = code;
    if (show)
        show();
    // ParseNumber takes any ErrorCode above 1 as a bad number and returns 0, so a code of 2 left
    // here would spoil the next number read.
    Study.ErrorCode = 0;
    // Copied before the clear, so the caller gets "YES" while Study.Answer is already empty for
    // the next message.
    const QString answer = Study.Answer;
    Study.Answer.clear();
    return answer;
}
