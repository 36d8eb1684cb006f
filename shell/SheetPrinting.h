// What every printout shares: its template in the program folder, the numbers
// in the regional format, the designer named on it, and the output of the
// filled sheet (preview, print, workbook file) with its messages.
//
// A printout opens its template with OpenPrintTemplate, writes its cells,
// then calls OutputSheet (preview or print) or SaveSheetWorkbook.
#pragma once

#include "platform/Sheet.h"

#include <QString>
#include <cstdint>

class QWidget;

// The output modes of a printout.
inline constexpr int16_t kPrintPreview = -1;
inline constexpr int16_t kPrintOut = 0;
inline constexpr int16_t kPrintWorkbook = -2;

// Our templates have the base name of the printout and this extension.
inline const QString kTemplateExtension = QStringLiteral(".json");
// Saved workbooks have this extension.
inline const QString kWorkbookExtension = QStringLiteral(".xlsx");

// The template file of the printout `name` ("VK_PS_MS.xls" or "VK_PS_MS"):
// the program folder, the base name and our extension. Sets Study.AppPath.
QString TemplatePath(const QString& name);

// The message of a printout whose template is missing ("... Λείπει κάποιο
// βασικό Αρχείο ..."); clears Study.Busy.
void ShowMissingTemplateMessage();

// Opens the template of `name` into `sheet`, numbers shown in the regional
// format. A missing template shows "... Λείπει κάποιο βασικό Αρχείο ..." and
// clears Study.Busy; one that cannot be read shows the message that printing
// is not possible this way (ShowExcelMissingMessage). False in both cases.
bool OpenPrintTemplate(const QString& name, platform::Sheet& sheet);

// The numbers of a sheet as the windows show them: the cell's format with
// the regional separators, "General" as the shortest text.
QString SheetNumberText(double value, const QString& format);

// What a cell holds for a value written with a number format: the number its
// text reads (39.7f shown "39.70" holds 39.7, not 39.70000076293945), so
// that a workbook's formula bar shows what the window shows. A value
// without a format, or a text, is held as it is.
QVariant ShownCellValue(const QVariant& value, const QString& format);

// The designer named on a printout: the one chosen in the designer list in
// this run (Study.DesignerName), else the configured default; trimmed.
QString PrintoutDesigner();

// The name a printout is filed under: the bare name of its file `path` (a
// study's, a process's), else its title made fit for a file name, else
// `fallback`.
QString PrintoutDocumentName(const QString& path, const QString& title,
                             const QString& fallback = QStringLiteral("Vantora"));

// Where the "PDF" printer proposes to write the printout `documentName`:
// `documentName`, `suffix` and ".pdf" in `folder`, by default the study
// folder; in the program folder when that folder is not there. A document
// name too long for the file name is shortened (FitFileName); the suffix
// stays whole.
QString ProposedPdfPath(const QString& documentName, const QString& folder = {}, const QString& suffix = {});

// The printer-setup dialog before a print: false when it was cancelled
// (Study.ErrorCode and Study.Busy are then 0 again); else the printer chosen
// in it (the current printer, or a chosen one the list no longer holds) and
// its number of copies (0 counts as 1). For the "PDF" printer the
// dialog's output-file field proposes `proposedPdf` (the printout's own
// ProposedPdfPath), and the file kept there is the one the print writes.
bool ChoosePrinter(QWidget* parent, QString& printerName, int16_t& copies, const QString& proposedPdf);

// The title of the print job of a printout whose PDF is proposed as
// `proposedPdf`: the document name the printer dialog shows, the printout's
// or the study's.
QString PrintJobTitle(const QString& proposedPdf);

// Previews (mode -1) or prints (mode 0) the sheet. A print raises Copies
// from 0 to 1 (written back) and goes to the printer `printerName`, as a job
// titled PrintJobTitle(proposedPdf); on the "PDF" printer the file is the one
// chosen in the printer dialog; only when none was chosen there, a Save As
// dialog asks for it, proposing `proposedPdf` (a cancelled dialog prints
// nothing). An existing file is replaced only after the question, asked
// here unless the printer dialog has asked it. A failed print, or one the
// print service did not take, is reported with its cause and never sent to
// another printer. True when the preview was shown or the print made.
bool OutputSheet(const platform::Sheet& sheet, int16_t PrintMode, const QString& printerName, int16_t& Copies,
                 const QString& proposedPdf, QWidget* parent);

// Saves the sheet as a workbook at `path`; a failure is reported with its
// cause (the old file then stays as it was). True when saved.
bool SaveSheetWorkbook(const platform::Sheet& sheet, const QString& path);
