/*
 * Takes a printout from its template file to a preview, a printer, a PDF or a saved workbook, and
 * reports failures to the user along the way. A caller opens the template, fills the sheet,
 * proposes a PDF path, lets the user choose a printer and then outputs the sheet. The printer
 * choice and the output share state: the platform's PDF output file is set before the dialog and
 * consumed by the print that follows. Study.Busy is cleared when the template cannot be opened or
 * the printer dialog is cancelled, but the output step itself does not touch it.
 */
#include "shell/SheetPrinting.h"

#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "platform/Settings.h"
#include "shell/ClientList.h"
#include "shell/Files.h"
#include "shell/Messages.h"
#include "shell/Numbers.h"
#include "shell/Printers.h"
#include "shell/StudyState.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

const QString kPrintImpossibleTitle = QStringLiteral("Η ΕΚΤΥΠΩΣΗ - μέσω του Microsoft Excel - ΔΕΝ ΕΙΝΑΙ ΔΥΝΑΤΗ");

void ReportFailure(const QString& what, const QString& cause)
{
    DoubleBeep();
    platform::ShowMessageBox(MessageText({what, cause}), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                             kWarningTitle);
}

} // namespace

QString TemplatePath(const QString& name)
{
    // Only an .xls ending is dropped, in any letter case: "VK_PS_MS.XLS" gives "VK_PS_MS.json",
    // while a name with another dot, such as "A.B", stays whole and gives "A.B.json".
    const QString base = QFileInfo(name).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0
                             ? QFileInfo(name).completeBaseName()
                             : name;
    return ProgramFolderPath() + base + kTemplateExtension;
}

QString SheetNumberText(double value, const QString& format)
{
    if (format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return ToLocalDecimal(value);
    return FormatNumber(value, format);
}

QVariant ShownCellValue(const QVariant& value, const QString& format)
{
    // Only values of type double are converted; integers and texts pass through. An empty format
    // stops here, whereas "General" goes on and is held as its shortest text reads.
    if (format.isEmpty() || value.typeId() != QMetaType::Double)
        return value;
    const double v = value.toDouble();
    if (!std::isfinite(v))
        return value;
    // The number is formatted and read back, so the value held has the rounding of the text shown.
    // A text that does not read as a number leaves the original value in place.
    const std::optional<double> shown = ReadShownNumber(SheetNumberText(v, format));
    return shown ? QVariant(*shown) : value;
}

void ShowMissingTemplateMessage()
{
    platform::ShowMessageBox(QStringLiteral("... Λείπει κάποιο βασικό Αρχείο ..."), platform::MsgButtons::OK,
                             platform::MsgIcon::Exclamation, kPrintImpossibleTitle);
    Study.Busy = 0;
}

bool OpenPrintTemplate(const QString& name, platform::Sheet& sheet)
{
    const QString path = TemplatePath(name);
    int16_t exists = 0;
    FileExists(path, exists);
    if (!exists) {
        ShowMissingTemplateMessage();
        return false;
    }
    if (!sheet.Open(path)) {
        ShowExcelMissingMessage(1);
        Study.Busy = 0;
        return false;
    }
    // The same function serves ShownCellValue, so the text shown and the value held follow one set
    // of format rules.
    sheet.SetNumberFormatter(SheetNumberText);
    return true;
}

QString PrintoutDesigner()
{
    // A chosen name of blanks only counts as none, so the configured default is used.
    const QString chosen = Study.DesignerName.trimmed();
    return chosen.isEmpty() ? platform::SettingValue(kDefaultDesignerNameSetting).toString().trimmed() : chosen;
}

QString PrintoutDocumentName(const QString& path, const QString& title, const QString& fallback)
{
    // Only the last extension is dropped: "Plan.v2.AIR" gives "Plan.v2".
    const QString base = QFileInfo(path.trimmed()).completeBaseName().trimmed();
    if (!base.isEmpty())
        return base;
    // A title may hold what no file name can: the folder separator, control
    // characters; they become blanks, and runs of blanks one.
    QString name;
    for (QChar c : title)
        name += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) ? QChar(u' ')
                                                                                                      : c;
    name = name.simplified();
    // A leading dot would make the file hidden on Unix-like systems. A title of dots alone ends up
    // empty and gives the fallback.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    constexpr int kMaxNameLength = 120;
    // Trimmed again because the cut at 120 characters can fall just after a blank.
    name = name.left(kMaxNameLength).trimmed();
    return name.isEmpty() ? fallback : name;
}

QString ProposedPdfPath(const QString& documentName, const QString& folder, const QString& suffix)
{
    QString where = folder.isEmpty() ? GetSavedFolder() : folder;
    // Emptiness is tested on its own because QDir takes an empty path as the current directory,
    // which would pass the exists() test.
    if (where.isEmpty() || !QDir(where).exists())
        where = ProgramFolderPath();
    const QString name = documentName.trimmed().isEmpty() ? QStringLiteral("Vantora") : documentName.trimmed();
    return QDir(where).filePath(FitFileName(name, suffix + QStringLiteral(".pdf")));
}

bool ChoosePrinter(QWidget* parent, QString& printerName, int16_t& copies, const QString& proposedPdf)
{
    platform::SetPdfOutputFile(proposedPdf);
    QString chosen;
    ShowPrinterSetup(parent, chosen);
    // Cancelling is signalled through the shared Study.ErrorCode, which is reset here so that
    // later code does not take it for a new error.
    if (Study.ErrorCode == kPrinterDialogCancelled) {
        Study.ErrorCode = 0;
        Study.Busy = 0;
        // The proposal must not stay behind: OutputSheet would take it for a file chosen in the
        // dialog.
        platform::SetPdfOutputFile({});
        return false;
    }
    printerName = platform::CurrentPrinterName();
    // A printer chosen in the dialog that the list no longer holds (a queue
    // gone while the dialog was open) did not become current: the print goes
    // to it all the same, and fails saying why, never to another printer.
    if (!chosen.isEmpty() && chosen.toUpper() != printerName.toUpper())
        printerName = chosen;
    // Clamped before the cast, since a count such as 40000 does not fit in int16_t; it becomes
    // 999, and a negative count becomes 0 and then 1.
    copies = static_cast<int16_t>(std::clamp(platform::CurrentPrinter().copyCount(), 0, 999));
    if (copies == 0)
        copies = 1;
    return true;
}

namespace {

// The question before an existing file is replaced; true for yes.
bool MayReplace(const QString& path)
{
    DoubleBeep();
    const QString question = MessageText({QStringLiteral("... To Αρχείο < %1 >, υπάρχει ήδη ...").arg(path),
                                          QStringLiteral("... ΘΕΛΕΤΕ ΝΑ ΤΟ ΑΝΤΙΚΑΤΑΣΤΗΣΩ ?? ...")});
    return platform::ShowMessageBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::Critical, kWarningTitle,
                                    2)
           == platform::MsgAnswer::Yes;
}

} // namespace

QString PrintJobTitle(const QString& proposedPdf)
{
    const QString name = QFileInfo(proposedPdf).completeBaseName();
    return name.isEmpty() ? QStringLiteral("Vantora") : name;
}

bool OutputSheet(const platform::Sheet& sheet, int16_t PrintMode, const QString& printerName, int16_t& Copies,
                 const QString& proposedPdf, QWidget* parent)
{
    if (PrintMode == kPrintPreview) {
        sheet.Preview(parent);
        return true;
    }
    // Any other mode, kPrintWorkbook included, outputs nothing and returns false; workbooks go
    // through SaveSheetWorkbook.
    if (PrintMode != kPrintOut)
        return false;
    if (Copies == 0)
        Copies = 1;
    // Stays empty for every printer but the PDF one, and is passed to Print that way.
    QString pdfPath;
    if (printerName == platform::kPdfPrinterName && !platform::PdfOutputFile().trimmed().isEmpty()) {
        // Chosen in the printer dialog, which asks about an existing file
        // when its own button closes it; where it did not, the question is
        // asked here.
        pdfPath = platform::PdfOutputFile().trimmed();
        bool confirmed = platform::PdfOutputFileConfirmed();
        // Path and confirmation are both read before this clearing. It comes before the question,
        // so a No also leaves no file behind for the next print.
        platform::SetPdfOutputFile({});
        if (QFileInfo(pdfPath).suffix().isEmpty()) {
            pdfPath += QStringLiteral(".pdf");
            confirmed = false;   // the dialog asked about another file
        }
        if (!confirmed && QFileInfo::exists(pdfPath) && !MayReplace(pdfPath))
            return false;
    } else if (printerName == platform::kPdfPrinterName) {
        const QFileInfo proposed(proposedPdf);
        pdfPath = platform::AskSaveFileName(parent, QStringLiteral("Αρχείο PDF της Εκτύπωσης"), proposed.path(),
                                            proposed.fileName(), QStringLiteral("PDF (*.pdf)"));
        if (pdfPath.isEmpty())
            return false;
        if (QFileInfo(pdfPath).suffix().isEmpty())
            pdfPath += QStringLiteral(".pdf");
        if (QFileInfo::exists(pdfPath) && !MayReplace(pdfPath))
            return false;
    }
    QString error;
    if (!sheet.Print(printerName, Copies, &error, pdfPath, PrintJobTitle(proposedPdf))) {
        ReportFailure(QStringLiteral("... Η Εκτύπωση ΔΕΝ έγινε ..."), error);
        return false;
    }
    return true;
}

bool SaveSheetWorkbook(const platform::Sheet& sheet, const QString& path)
{
    QString error;
    if (sheet.SaveXlsx(path, &error))
        return true;
    ReportFailure(QStringLiteral("... Το Αρχείο < %1 > ΔΕΝ γράφτηκε ...").arg(path), error);
    return false;
}
