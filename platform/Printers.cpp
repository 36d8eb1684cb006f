#include "platform/Printers.h"

#include "platform/Modal.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QCoreApplication>
#include <QFileInfo>
#include <memory>
#include <optional>

namespace platform {

namespace {

struct TestPrinters {
    QList<InstalledPrinter> printers;
    QString systemDefault;
};
std::optional<TestPrinters>& testPrinters()
{
    static std::optional<TestPrinters> printers;
    return printers;
}

QString& currentName()
{
    static QString name;
    return name;
}

QString& pdfOutputFile()
{
    static QString path;
    return path;
}

} // namespace

QList<InstalledPrinter> InstalledPrinters()
{
    if (testPrinters())
        return testPrinters()->printers;
    QList<InstalledPrinter> list;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        list.append({name, QStringLiteral("CUPS,%1:").arg(name)});
    list.append({kPdfPrinterName, QStringLiteral("PDF,FILE:")});
    return list;
}

QString SystemDefaultPrinterName()
{
    if (testPrinters())
        return testPrinters()->systemDefault;
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? kPdfPrinterName : name;
}

void SetTestPrinters(const QList<InstalledPrinter>& printers, const QString& systemDefault)
{
    testPrinters() = TestPrinters{printers, systemDefault};
    SetCurrentPrinterName(systemDefault);
}

void ClearTestPrinters()
{
    testPrinters().reset();
    SetCurrentPrinterName(SystemDefaultPrinterName());
}

QString CurrentPrinterName()
{
    if (currentName().isEmpty())
        currentName() = SystemDefaultPrinterName();
    return currentName();
}

void SetCurrentPrinterName(const QString& name)
{
    currentName() = name;
    SelectPrinter(CurrentPrinter(), name);
}

QPrinter& CurrentPrinter()
{
    // Made on first use and deleted while the application object still
    // exists, as the print system's engines need it.
    static std::unique_ptr<QPrinter> printer;
    if (!printer) {
        printer = std::make_unique<QPrinter>();
        qAddPostRoutine([] { printer.reset(); });
    }
    return *printer;
}

QString PrinterName(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat ? kPdfPrinterName : printer.printerName();
}

void SelectPrinter(QPrinter& printer, const QString& name)
{
    if (name == kPdfPrinterName) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else if (!QPrinterInfo::printerInfo(name).isNull()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
    }
    // A name the print system does not know (a test printer) leaves the
    // printer object as it was; the name is kept by the caller.
}

void CopyPrintSettings(const QPrinter& from, QPrinter& to)
{
    to.setCopyCount(from.copyCount());
    to.setPageOrientation(from.pageLayout().orientation());
    to.setColorMode(from.colorMode());
    to.setDuplex(from.duplex());
    to.setPaperSource(from.paperSource());
    to.setPageSize(from.pageLayout().pageSize());
    to.setResolution(from.resolution());
}

bool ExecPrintDialog(QString& printerName, QPrinter& settings, QWidget* parent)
{
    QPrinter printer;
    SelectPrinter(printer, printerName);
    CopyPrintSettings(settings, printer);
    const QString preset = PrinterName(printer);

    // The PDF printer's file is asked for here, in the dialog's output-file
    // field, with the file proposed by the caller; it is asked nowhere else.
    const QString proposedFile = pdfOutputFile();
    if (printer.outputFormat() == QPrinter::PdfFormat && !proposedFile.isEmpty())
        printer.setOutputFileName(proposedFile);
    if (!proposedFile.isEmpty())
        printer.setDocName(QFileInfo(proposedFile).completeBaseName());

    QPrintDialog dialog(&printer, parent);
    // No selection and no page numbers; printing to a file is the PDF printer.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
    dialog.setProperty(kPrintDialogPrinterProperty, printerName);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    const QString picked = PrinterName(printer);
    printerName = picked != preset ? picked : dialog.property(kPrintDialogPrinterProperty).toString();
    if (printerName != kPdfPrinterName)
        pdfOutputFile().clear();
    else if (printer.outputFormat() == QPrinter::PdfFormat)
        pdfOutputFile() = printer.outputFileName();
    CopyPrintSettings(printer, settings);
    return true;
}

QString PdfOutputFile() { return pdfOutputFile(); }

void SetPdfOutputFile(const QString& path) { pdfOutputFile() = path; }

} // namespace platform
