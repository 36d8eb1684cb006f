#include "platform/Printers.h"

#include "platform/Modal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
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

bool& pdfOutputFileConfirmed()
{
    static bool confirmed = false;
    return confirmed;
}

// The suffix of a queue listed under another name than its own.
const QString kQueueSuffix = QStringLiteral(" (CUPS)");

// Every message box the printer dialog shows while it is open: its own
// question about an existing output file among them.
class DialogQuestions : public QObject {
public:
    explicit DialogQuestions(QDialog& dialog) : dialog_(dialog) { qApp->installEventFilter(this); }
    ~DialogQuestions() override { qApp->removeEventFilter(this); }
    bool Asked(const QString& path) const
    {
        for (const QString& text : texts_)
            if (text.contains(path))
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && OnDialog(box))
                texts_.append(box->text());
        return false;
    }

private:
    // A box of the dialog: the dialog is its parent, or a parent's parent
    // (a box is a window of its own, so not a part of the dialog's window).
    bool OnDialog(const QWidget* box) const
    {
        for (const QWidget* w = box->parentWidget(); w; w = w->parentWidget())
            if (w == &dialog_)
                return true;
        return false;
    }

    QDialog& dialog_;
    QStringList texts_;
};

// The printer list of the dialog and the entry chosen in it.
struct DialogPick {
    int index = -1;
    bool toFile = false;   // its print-to-file entry, the last one
    QString queue;         // else the queue of the entry
};

DialogPick PickOf(const QComboBox* list)
{
    DialogPick pick;
    if (!list || list->currentIndex() < 0)
        return pick;
    pick.index = list->currentIndex();
    // The dialog, opened with printing to a file, lists the print service's
    // queues, a separator, and its print-to-file entry last.
    pick.toFile = pick.index == list->count() - 1;
    if (!pick.toFile)
        pick.queue = list->currentText();
    return pick;
}

bool IsListed(const QString& name)
{
    for (const InstalledPrinter& printer : InstalledPrinters())
        if (printer.name == name)
            return true;
    return false;
}

} // namespace

QString ListedPrinterName(const QString& queue)
{
    return queue.compare(kPdfPrinterName, Qt::CaseInsensitive) == 0 ? queue + kQueueSuffix : queue;
}

QString PrintQueueName(const QString& name)
{
    if (name == kPdfPrinterName)
        return {};
    for (const InstalledPrinter& printer : InstalledPrinters())
        if (printer.name == name)
            return printer.queue.isEmpty() ? printer.name : printer.queue;
    return name.endsWith(kQueueSuffix) ? name.chopped(kQueueSuffix.size()) : name;
}

QList<InstalledPrinter> InstalledPrinters()
{
    if (testPrinters())
        return testPrinters()->printers;
    QList<InstalledPrinter> list;
    for (const QString& queue : QPrinterInfo::availablePrinterNames())
        list.append({ListedPrinterName(queue), QStringLiteral("CUPS,%1:").arg(queue), queue});
    list.append({kPdfPrinterName, QStringLiteral("PDF,FILE:")});
    return list;
}

QString SystemDefaultPrinterName()
{
    if (testPrinters())
        return testPrinters()->systemDefault;
    const QString queue = QPrinterInfo::defaultPrinterName();
    return queue.isEmpty() ? kPdfPrinterName : ListedPrinterName(queue);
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
    return printer.outputFormat() == QPrinter::PdfFormat ? kPdfPrinterName : ListedPrinterName(printer.printerName());
}

void SelectPrinter(QPrinter& printer, const QString& name)
{
    const QString queue = PrintQueueName(name);
    if (name == kPdfPrinterName) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else if (!QPrinterInfo::printerInfo(queue).isNull()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(queue);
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

    // The PDF printer's file is asked for here, in the dialog's output-file
    // field, with the file proposed by the caller; it is asked nowhere else.
    // The proposal is there whichever printer the dialog opens on, for its
    // print-to-file entry.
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
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* fileField = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (fileField && !proposedFile.isEmpty())
        fileField->setText(proposedFile);
    // What the dialog shows when it opens, to tell a choice made in it.
    const DialogPick opening = PickOf(list);
    const bool openedOnFile = printer.outputFormat() == QPrinter::PdfFormat;
    const QString openedOnQueue = printer.printerName();
    // A printer of our list the dialog cannot show (one a test gave).
    const bool presetUnshown = printerName != kPdfPrinterName && IsListed(printerName)
                               && !QPrinterInfo::availablePrinterNames().contains(PrintQueueName(printerName));

    DialogQuestions questions(dialog);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;

    const DialogPick closing = PickOf(list);
    const QString property = dialog.property(kPrintDialogPrinterProperty).toString();
    const bool printerMoved = (printer.outputFormat() == QPrinter::PdfFormat) != openedOnFile
                              || (!openedOnFile && printer.printerName() != openedOnQueue);
    const bool listMoved = closing.index != opening.index;
    bool toFile = false;
    if (property != printerName) {
        // Picked from our list (a test operating the dialog).
        printerName = property;
        toFile = property == kPdfPrinterName;
    } else if (presetUnshown && !listMoved && !printerMoved) {
        // Nothing chosen in the dialog: the printer stays.
    } else if (list && (listMoved || !printerMoved)) {
        // The entry the dialog shows chosen.
        toFile = closing.toFile;
        printerName = toFile ? kPdfPrinterName : ListedPrinterName(closing.queue);
    } else {
        // The dialog's printer set without its list.
        toFile = printer.outputFormat() == QPrinter::PdfFormat;
        printerName = PrinterName(printer);
    }
    pdfOutputFile().clear();
    pdfOutputFileConfirmed() = false;
    if (toFile) {
        QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
        if (file.isEmpty() && fileField)
            file = fileField->text().trimmed();
        pdfOutputFile() = file;
        pdfOutputFileConfirmed() = !file.isEmpty() && QFileInfo::exists(file) && questions.Asked(file);
    }
    CopyPrintSettings(printer, settings);
    return true;
}

QString PdfOutputFile() { return pdfOutputFile(); }

void SetPdfOutputFile(const QString& path)
{
    pdfOutputFile() = path;
    pdfOutputFileConfirmed() = false;
}

bool PdfOutputFileConfirmed() { return pdfOutputFileConfirmed(); }

} // namespace platform
