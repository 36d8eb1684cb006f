// The printers: Qt's list of the installed printers plus one "PDF" printer
// that writes a PDF file, the program's current printer, and the printer
// dialog. Tests replace the installed-printer list with their own.
#pragma once

#include <QList>
#include <QString>

class QPrinter;
class QWidget;

namespace platform {

// The name of the printer that writes a PDF file.
inline const QString kPdfPrinterName = QStringLiteral("PDF");

struct InstalledPrinter {
    QString name;
    // The printer's driver and port text: "driver,port:" (for the PDF printer
    // "PDF,FILE:"); a test may give any text.
    QString portsValue;
};

// The installed printers in list order, the "PDF" printer last.
QList<InstalledPrinter> InstalledPrinters();
// The system's default printer, or "PDF" when there is none.
QString SystemDefaultPrinterName();

// Test hook: from now on the installed printers are `printers` and the system
// default is `systemDefault`. ClearTestPrinters goes back to the real ones.
void SetTestPrinters(const QList<InstalledPrinter>& printers, const QString& systemDefault);
void ClearTestPrinters();

// The program's current printer, on which the printouts print: its name
// (one of the installed printers; at first the system default printer) and a
// printer object that holds its print settings.
QString CurrentPrinterName();
void SetCurrentPrinterName(const QString& name);
QPrinter& CurrentPrinter();
// The name of a printer object: "PDF" for one that writes a PDF file.
QString PrinterName(const QPrinter& printer);
// Points `printer` at the printer `name` ("PDF": a PDF file).
void SelectPrinter(QPrinter& printer, const QString& name);
// Copies the print settings (copies, orientation, colour mode, duplex, paper
// source, page size, resolution) from one printer object to another.
void CopyPrintSettings(const QPrinter& from, QPrinter& to);

// Shows the printer dialog (through ExecModal) over `parent`, preset to the
// printer `printerName` with the settings of `settings`. True when it was
// closed with its OK button: `printerName` then holds the printer chosen and
// `settings` the settings chosen. False when cancelled; nothing is changed
// then.
//
// The print system knows only its own printers; the dialog therefore carries
// the chosen name of our list in its property kPrintDialogPrinterProperty,
// preset to `printerName`. A printer picked among the print system's printers
// replaces it; a test operating the dialog may set it.
inline constexpr char kPrintDialogPrinterProperty[] = "printerName";
bool ExecPrintDialog(QString& printerName, QPrinter& settings, QWidget* parent);

// The file the "PDF" printer writes next, as the printer dialog shows it in
// its output-file field: set before the dialog to propose a file, read after
// it for the file the user kept or typed there (empty when none was chosen,
// or another printer was).
QString PdfOutputFile();
void SetPdfOutputFile(const QString& path);

} // namespace platform
