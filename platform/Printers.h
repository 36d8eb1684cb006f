// The printers: the queues of the print service (CUPS) plus one "PDF" printer
// that writes a PDF file, the program's current printer, and the printer
// dialog. Tests replace the installed-printer list with their own.
//
// A queue is listed under its own name, except one that bears the "PDF"
// printer's name (in any letter case, as the service compares them): it is
// listed as "PDF (CUPS)", which no queue name can be (it holds a blank), so
// the two are two printers, each reached by its own name.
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
    // The queue's name in the print service, where it differs from `name`.
    QString queue = {};
};

// The name a print-service queue is listed under.
QString ListedPrinterName(const QString& queue);
// The print-service queue of the listed printer `name`: empty for the "PDF"
// printer, else the queue of that entry (its own name when the entry gives
// none, or when no entry is named so: a queue the list no longer holds).
QString PrintQueueName(const QString& name);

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
// The printer chosen is the one the dialog shows chosen when it closes: a
// queue of the service by its listed name (also one that has gone meanwhile:
// printing on it then fails and says why), or, for its print-to-file entry,
// the "PDF" printer with the file of the dialog's output-file field.
//
// The print system knows only its own printers; the dialog therefore also
// carries the chosen name of our list in its property
// kPrintDialogPrinterProperty, preset to `printerName`: a test operating the
// dialog may set it to pick any printer of the list, and that pick wins.
inline constexpr char kPrintDialogPrinterProperty[] = "printerName";
bool ExecPrintDialog(QString& printerName, QPrinter& settings, QWidget* parent);

// The file the "PDF" printer writes next, as the printer dialog shows it in
// its output-file field: set before the dialog to propose a file, read after
// it for the file the user kept or typed there (empty when none was chosen,
// or another printer was).
QString PdfOutputFile();
void SetPdfOutputFile(const QString& path);
// True when the printer dialog itself has asked whether to replace the file
// PdfOutputFile(), which exists, and was told yes (it closes only then).
bool PdfOutputFileConfirmed();

} // namespace platform
