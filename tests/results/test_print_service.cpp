// Printing through a real print service: a cupsd of the test's own with a
// cups-pdf printer queue named "PDF" (the system default), a generic PDF
// printer and a PostScript printer, all writing files, and a queue that
// rejects jobs. The
// printouts go through the sheet engine and the windows, and the service is
// asked what it took.
#include "PrintoutFixture.h"
#include "PrintServiceFixture.h"
#include "platform/PrintService.h"
#include "results/DiagramPrintout.h"
#include "results/FrmPSHum.h"
#include "results/FrmPSPrn.h"
#include "shell/Printers.h"
#include "shell/SheetPrinting.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace {

const QString kCupsPdf = QStringLiteral("PDF");
const QString kGeneric = QStringLiteral("GenericPdf");
const QString kPostScript = QStringLiteral("PostScript");
const QString kRejecting = QStringLiteral("Rejecting");

// A modal step for the printer dialog: picks the entry `entry` of its printer
// list, as a user does, then runs `meanwhile` and presses its print button.
// The print-to-file entry is the list's last.
ModalScript::Step DialogPicks(const QString& entry, std::function<void()> meanwhile = {})
{
    return [entry, meanwhile](QDialog& dialog) {
        ASSERT_NE(qobject_cast<QPrintDialog*>(&dialog), nullptr);
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(list, nullptr);
        const int index = entry.isEmpty() ? list->count() - 1 : list->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        list->setCurrentIndex(index);
        if (meanwhile)
            meanwhile();
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    };
}
const QString kFileEntry;

} // namespace

class PrintServiceTest : public PrintoutTest {
protected:
    void SetUp() override
    {
        PrintoutTest::SetUp();
        service.Start();
        if (HasFatalFailure())
            return;
        const QString out = service.OutputFolder();
        // The cups-pdf printer, writing into the test's folder rather than
        // through its backend into the user's home.
        service.AddQueue(kCupsPdf, QStringLiteral("file://%1/cups-pdf.ps").arg(out),
                         QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"));
        service.AddQueue(kGeneric, QStringLiteral("file://%1/generic.pdf").arg(out),
                         QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"));
        service.AddQueue(kPostScript, QStringLiteral("file://%1/printout.ps").arg(out),
                         QStringLiteral("drv:///sample.drv/generic.ppd"));
        service.AddQueue(kRejecting, QStringLiteral("file:///dev/null"), QStringLiteral("drv:///sample.drv/generic.ppd"));
        service.Run(QStringLiteral("/usr/sbin/cupsreject"), {kRejecting});
        service.Run(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), kCupsPdf});
        // The real printer list, of this service.
        platform::ClearTestPrinters();
        Study.WinFamilyNT = -1;
        Study.WinFamily9x = 0;
    }
    void TearDown() override
    {
        PrintoutTest::TearDown();
        service.Stop();
        // The current printer follows the client's own service again.
        platform::ClearTestPrinters();
    }

    // A landscape diagram sheet of a known study.
    static void DiagramSheet(platform::Sheet& sheet)
    {
        KnownWinterStudy(1);
        ASSERT_TRUE(FillDiagramSheet(DiagramKind::Hum, sheet));
    }

    PrivatePrintService service;
};

TEST_F(PrintServiceTest, TheQueueNamedPdfAndTheProgramsPdfPrinterAreTwoPrinters)
{
    const QList<platform::InstalledPrinter> printers = platform::InstalledPrinters();
    QStringList names;
    for (const platform::InstalledPrinter& p : printers)
        names << p.name;
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << names.join(" | ").toStdString();
    // The program's own keeps its name and comes last; the queue is told apart.
    EXPECT_EQ(names.back(), platform::kPdfPrinterName);
    const QString listedQueue = platform::ListedPrinterName(kCupsPdf);
    EXPECT_NE(listedQueue.toUpper(), platform::kPdfPrinterName.toUpper());
    EXPECT_TRUE(names.contains(listedQueue)) << names.join(" | ").toStdString();
    EXPECT_EQ(platform::PrintQueueName(listedQueue), kCupsPdf);
    EXPECT_EQ(platform::PrintQueueName(platform::kPdfPrinterName), QString());

    // The system default, the queue, stays the user's printer.
    EXPECT_EQ(platform::SystemDefaultPrinterName(), listedQueue);
    EXPECT_EQ(platform::CurrentPrinterName(), listedQueue);
    EXPECT_EQ(platform::CurrentPrinter().outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(platform::CurrentPrinter().printerName(), kCupsPdf);
    {
        FrmPSPrn dialog;
        EXPECT_EQ(dialog.Cbo_Printers->currentText(), listedQueue);
        EXPECT_EQ(Study.SavedDefaultPrinter, listedQueue);
    }

    // Each is reached by its own name: the queue gets a job, the program's
    // own writes its file and makes none.
    platform::Sheet sheet;
    DiagramSheet(sheet);
    QString error;
    ASSERT_TRUE(sheet.Print(listedQueue, 1, &error, {}, QStringLiteral("Μελέτη"))) << error.toStdString();
    QList<PrivatePrintService::Job> jobs = service.FinishedJobs(kCupsPdf);
    ASSERT_EQ(jobs.size(), 1) << service.Log().toStdString();
    EXPECT_EQ(jobs[0].title, QStringLiteral("Μελέτη"));
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED) << service.Log().toStdString();

    const QString pdf = folder.file(QStringLiteral("own.pdf"));
    ASSERT_TRUE(sheet.Print(platform::kPdfPrinterName, 1, &error, pdf)) << error.toStdString();
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
    EXPECT_EQ(service.FinishedJobs(kCupsPdf).size(), 1);
}

TEST_F(PrintServiceTest, ThePrinterDialogPrintsOnTheEntryChosenInIt)
{
    KnownWinterStudy(1);
    FrmPSHum window;
    const QString proposed = DiagramPdfPath(DiagramKind::Hum);
    const QByteArray old = "an earlier file\n";
    WriteFileBytes(proposed, old);

    // The queue named "PDF": a job titled as the printout, and the file
    // proposed for the program's PDF printer is left alone.
    {
        ModalScript modal{DialogPicks(kCupsPdf)};
        window.CmdPrint->click();
        EXPECT_TRUE(modal.steps.empty());
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.LastText().toStdString();
    EXPECT_EQ(ReadFileBytes(proposed), old);
    QList<PrivatePrintService::Job> jobs = service.FinishedJobs(kCupsPdf);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].title, QFileInfo(proposed).completeBaseName());
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED) << service.Log().toStdString();

    // Its print-to-file entry, on the file that exists: the question first.
    {
        messages.answers = {MsgAnswer::No};
        ModalScript modal{DialogPicks(kFileEntry)};
        window.CmdPrint->click();
        EXPECT_TRUE(modal.steps.empty());
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.LastText().contains(proposed)) << messages.LastText().toStdString();
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("ΑΝΤΙΚΑΤΑΣΤΗΣΩ")));
    EXPECT_EQ(ReadFileBytes(proposed), old);
    {
        messages.answers = {MsgAnswer::Yes};
        ModalScript modal{DialogPicks(kFileEntry)};
        window.CmdPrint->click();
    }
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(ReadFileBytes(proposed).startsWith("%PDF"));
    EXPECT_EQ(service.FinishedJobs(kCupsPdf).size(), 1);

    // Its own print button on that file: the dialog asks, and the question
    // is not asked twice.
    WriteFileBytes(proposed, old);
    {
        ModalScript modal{[](QDialog& dialog) {
            auto* list = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(list, nullptr);
            list->setCurrentIndex(list->count() - 1);
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            // The dialog's question, answered yes once it shows.
            int asked = 0;
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    ++asked;
                    box->button(QMessageBox::Yes)->click();
                }
            });
            answer.start(10);
            buttons->button(QDialogButtonBox::Ok)->click();
            EXPECT_EQ(asked, 1);
        }};
        window.CmdPrint->click();
        EXPECT_TRUE(modal.steps.empty());
    }
    EXPECT_EQ(messages.shown.size(), 2u) << messages.LastText().toStdString();
    EXPECT_TRUE(ReadFileBytes(proposed).startsWith("%PDF"));

    // A file the dialog writes that does not exist yet: no question.
    const QString fresh = folder.file(QStringLiteral("νέο.pdf"));
    {
        ModalScript modal{[&](QDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(field, nullptr);
            field->setText(fresh);
            DialogPicks(kFileEntry)(dialog);
        }};
        window.CmdPrint->click();
    }
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(ReadFileBytes(fresh).startsWith("%PDF"));

    // Another queue, two copies: one job of two collated copies.
    {
        ModalScript modal{[](QDialog& dialog) {
            qobject_cast<QPrintDialog*>(&dialog)->printer()->setCopyCount(2);
            DialogPicks(kPostScript)(dialog);
        }};
        window.CmdPrint->click();
    }
    jobs = service.FinishedJobs(kPostScript);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED) << service.Log().toStdString();
    EXPECT_TRUE(ReadFileBytes(service.OutputFolder() + QStringLiteral("/printout.ps")).startsWith("%!PS"));
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(PrintServiceTest, APrintTheServiceDidNotTakeIsReportedWithItsCause)
{
    platform::Sheet sheet;
    DiagramSheet(sheet);
    QString error;
    // A queue that rejects jobs.
    EXPECT_FALSE(sheet.Print(kRejecting, 1, &error, {}, QStringLiteral("Μελέτη")));
    EXPECT_TRUE(error.contains(QStringLiteral("\"Rejecting\""))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("δεν δέχεται εργασίες"))) << error.toStdString();
    EXPECT_TRUE(service.Jobs(kRejecting).isEmpty());

    // The same from a window: the message says it, and no other printer
    // gets the printout.
    KnownWinterStudy(1);
    FrmPSHum window;
    {
        messages.answers = {MsgAnswer::OK};
        ModalScript modal{DialogPicks(kRejecting)};
        window.CmdPrint->click();
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("Η Εκτύπωση ΔΕΝ έγινε")));
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("\"Rejecting\" δεν δέχεται εργασίες")))
        << messages.LastText().toStdString();

    // A queue deleted while the dialog has it chosen.
    service.AddQueue(QStringLiteral("Temporary"), QStringLiteral("file:///dev/null"),
                     QStringLiteral("drv:///sample.drv/generic.ppd"));
    {
        messages.answers = {MsgAnswer::OK};
        ModalScript modal{DialogPicks(QStringLiteral("Temporary"), [&] {
            service.Run(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), QStringLiteral("Temporary")});
        })};
        window.CmdPrint->click();
    }
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("\"Temporary\" δεν υπάρχει"))) << messages.LastText().toStdString();
    EXPECT_TRUE(service.Jobs(kCupsPdf).isEmpty());
    EXPECT_TRUE(service.Jobs(kRejecting).isEmpty());

    // The service stopped: it is the service that does not answer.
    service.Halt();
    EXPECT_FALSE(sheet.Print(kGeneric, 1, &error, {}, QStringLiteral("Μελέτη")));
    EXPECT_TRUE(error.contains(QStringLiteral("Η υπηρεσία εκτύπωσης δεν απαντά"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("\"GenericPdf\""))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("εγκατεστημένος"))) << error.toStdString();
    // The dialog then offers its print-to-file entry alone, and that writes
    // its file.
    const QString proposed = DiagramPdfPath(DiagramKind::Hum);
    QFile::remove(proposed);
    {
        ModalScript modal{DialogPicks(kFileEntry)};
        window.CmdPrint->click();
        EXPECT_TRUE(modal.steps.empty());
    }
    EXPECT_EQ(messages.shown.size(), 2u) << messages.LastText().toStdString();
    EXPECT_TRUE(ReadFileBytes(proposed).startsWith("%PDF"));
}

TEST_F(PrintServiceTest, APrinterWithWiderEdgesGetsThePaperAndOrientationOfThePrintout)
{
    // The generic PDF printer cannot print within 12.7 mm of the paper's ends
    // and 6.35 mm of its sides.
    const struct {
        const char* name;
        QPageLayout::Orientation orientation;
        QMarginsF margins;   // millimetres: left, top, right, bottom
    } cases[] = {
        // The foot of 12 mm is raised to the printer's 12.7; the other
        // margins clear its edges and stay.
        {"W_HU", QPageLayout::Landscape, {15, 15, 15, 12.7}},
        {"VK_PS_MS", QPageLayout::Portrait, {18, 15, 18, 12.7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Sheet sheet;
        ASSERT_TRUE(sheet.Open(TemplatePath(QString::fromLatin1(c.name))));
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(kGeneric);
        ASSERT_EQ(printer.printerName(), kGeneric);
        sheet.SetUpPrinter(printer);
        const QPageLayout layout = printer.pageLayout();
        EXPECT_EQ(layout.orientation(), c.orientation);
        EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
        const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
        EXPECT_NEAR(margins.left(), c.margins.left(), 0.05);
        EXPECT_NEAR(margins.top(), c.margins.top(), 0.05);
        EXPECT_NEAR(margins.right(), c.margins.right(), 0.05);
        EXPECT_NEAR(margins.bottom(), c.margins.bottom(), 0.05);
    }

    // What the printer gets: the diagram on a landscape A4 page, which the
    // service turns onto the paper.
    platform::Sheet sheet;
    DiagramSheet(sheet);
    QString error;
    ASSERT_TRUE(sheet.Print(kGeneric, 1, &error, {}, QStringLiteral("Διάγραμμα"))) << error.toStdString();
    const QList<PrivatePrintService::Job> jobs = service.FinishedJobs(kGeneric);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED) << service.Log().toStdString();
    EXPECT_EQ(jobs[0].title, QStringLiteral("Διάγραμμα"));
    const QByteArray document = service.Document(jobs[0].id);
    EXPECT_TRUE(document.startsWith("%PDF"));
    EXPECT_TRUE(document.contains("/MediaBox [0 0 842.000000 595.000000]")) << document.left(2000).toStdString();
    // The printer's own output: a PDF behind its job header.
    EXPECT_TRUE(ReadFileBytes(service.OutputFolder() + QStringLiteral("/generic.pdf")).contains("%PDF-"));
}

TEST_F(PrintServiceTest, TheResultsPrintoutReachesTheQueueChosenUnderTheStudysName)
{
    Study.PrintViaSpreadsheet = -1;
    KnownSummerStudy(2);
    FrmPSPrn dialog;
    {
        ModalScript modal{DialogPicks(kGeneric)};
        dialog.SSCommand2->click();
        EXPECT_TRUE(modal.steps.empty());
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.LastText().toStdString();
    const QList<PrivatePrintService::Job> jobs = service.FinishedJobs(kGeneric);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].title, QStringLiteral("Μελέτη"));
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED) << service.Log().toStdString();
    // An upright A4 page with the template's margins where the printer
    // takes them.
    EXPECT_TRUE(service.Document(jobs[0].id).contains("/MediaBox [0 0 595.000000 842.000000]"));
    // The printer of the opening is the current one again; the queue named
    // "PDF" got nothing.
    EXPECT_EQ(dialog.Cbo_Printers->currentText(), platform::ListedPrinterName(kCupsPdf));
    EXPECT_TRUE(service.Jobs(kCupsPdf).isEmpty());
}

TEST_F(PrintServiceTest, EveryJobStatesTheOrientationOfItsPrintout)
{
    // A landscape diagram from its window, on the generic PDF printer.
    KnownWinterStudy(1);
    {
        FrmPSHum window;
        ModalScript modal{DialogPicks(kGeneric)};
        window.CmdPrint->click();
        EXPECT_TRUE(modal.steps.empty());
    }
    // The upright results page from the print options, on the PostScript
    // printer.
    Study.PrintViaSpreadsheet = -1;
    KnownSummerStudy(2);
    {
        FrmPSPrn dialog;
        ModalScript modal{DialogPicks(kPostScript)};
        dialog.SSCommand2->click();
        EXPECT_TRUE(modal.steps.empty());
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.LastText().toStdString();

    const struct {
        QString queue;
        QString orientation;
    } cases[] = {{kGeneric, QStringLiteral("landscape")}, {kPostScript, QStringLiteral("portrait")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation.toStdString());
        const QList<PrivatePrintService::Job> jobs = service.FinishedJobs(c.queue);
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED) << service.Log().toStdString();
        const QMap<QString, QString> job = service.JobAttributes(jobs[0].id);
        EXPECT_EQ(job.value(QStringLiteral("orientation-requested")), c.orientation)
            << QStringList(job.keys()).join(' ').toStdString();
        // Nothing in the job says otherwise.
        if (job.contains(QStringLiteral("landscape"))) {
            EXPECT_EQ(job.value(QStringLiteral("landscape")) == QLatin1String("true"),
                      c.orientation == QLatin1String("landscape"));
        }
    }
}

TEST_F(PrintServiceTest, AfterAPrintTheProgramFollowsTheSystemDefaultWhateverItHasBecome)
{
    Study.PrintViaSpreadsheet = -1;
    KnownSummerStudy(2);
    ASSERT_TRUE(BuildPrinterList());
    // The results printed from a new print options window: the printer the
    // window opens on, and the one the printer dialog opens on and prints.
    struct Shown {
        QString window, dialog;
    };
    const auto printResults = [&]() {
        Shown shown;
        FrmPSPrn options;
        shown.window = options.Cbo_Printers->currentText();
        ModalScript modal{[&shown](QDialog& dialog) {
            auto* list = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(list, nullptr);
            shown.dialog = list->currentText();
            QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
        }};
        options.SSCommand2->click();
        EXPECT_TRUE(modal.steps.empty());
        options.SSCommand3->click();
        return shown;
    };
    const auto settingText = [] { return platform::SettingValue(kDefaultPrinterSetting).toString(); };

    // The system default is A: printed there, and from a diagram on another
    // printer chosen in the printer dialog.
    service.SetDefault(kGeneric);
    Shown shown = printResults();
    EXPECT_EQ(shown.window, kGeneric);
    EXPECT_EQ(shown.dialog, kGeneric);
    EXPECT_EQ(service.FinishedJobs(kGeneric).size(), 1);
    KnownWinterStudy(1);
    {
        FrmPSHum window;
        ModalScript modal{DialogPicks(kCupsPdf)};
        window.CmdPrint->click();
        EXPECT_TRUE(modal.steps.empty());
    }
    EXPECT_EQ(service.FinishedJobs(kCupsPdf).size(), 1);
    EXPECT_TRUE(settingText().isEmpty()) << settingText().toStdString();

    // The system default becomes B: the next print window, its printer
    // dialog and its print follow it.
    service.SetDefault(kPostScript);
    KnownSummerStudy(2);
    shown = printResults();
    EXPECT_EQ(shown.window, kPostScript);
    EXPECT_EQ(shown.dialog, kPostScript);
    QList<PrivatePrintService::Job> jobs = service.FinishedJobs(kPostScript);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED) << service.Log().toStdString();
    EXPECT_EQ(service.FinishedJobs(kGeneric).size(), 1);
    EXPECT_TRUE(settingText().isEmpty()) << settingText().toStdString();

    // The user's own setting names A: it stands, also after a pick of
    // another printer in the window's list.
    const QString own = QStringLiteral("%1,CUPS,%1:").arg(kGeneric);
    platform::SetSettingValue(kDefaultPrinterSetting, own);
    {
        FrmPSPrn options;
        EXPECT_EQ(options.Cbo_Printers->currentText(), kGeneric);
        options.Cbo_Printers->setCurrentIndex(options.Cbo_Printers->findText(kPostScript));
        options.Cbo_Printers_Click();
        EXPECT_EQ(PrinterNameOnly(GetDefaultPrinterName()), kPostScript);
        options.SSCommand3->click();
    }
    EXPECT_EQ(settingText(), own);

    // A deleted: the setting naming it gives the system default.
    service.Run(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), kGeneric});
    ASSERT_TRUE(BuildPrinterList());
    shown = printResults();
    EXPECT_EQ(shown.window, kPostScript);
    EXPECT_EQ(shown.dialog, kPostScript);
    EXPECT_EQ(Study.SavedDefaultPrinter, kPostScript);
    EXPECT_EQ(service.FinishedJobs(kPostScript).size(), 2);
    EXPECT_TRUE(messages.shown.empty()) << messages.LastText().toStdString();
}
