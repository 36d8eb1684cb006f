// The print options dialog offscreen: the printer list and the default
// printer, the file option behind Shift+Esc, the workbook name, and the
// preview, print and workbook buttons; and the whole road from the results
// window.
#include "PrintoutFixture.h"
#include "PrintDialogSupport.h"
#include "WorkbookReader.h"
#include "platform/CodePage1253.h"
#include "platform/Window.h"
#include "results/FrmPSHum.h"
#include "results/FrmPSNoHum.h"
#include "results/FrmPSPrn.h"
#include "results/FrmPSRes.h"
#include "results/FrmPSReh.h"
#include "shell/ClientList.h"
#include "shell/FrmCLPass.h"
#include "shell/FrmCLient.h"
#include "shell/Printers.h"
#include "shell/Numbers.h"
#include "shell/SheetPrinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kOffice = QStringLiteral("Office");

ModalScript::Step PrinterDialogPicks(const QString& printer)
{
    return [printer](QDialog& d) {
        d.setProperty(platform::kPrintDialogPrinterProperty, printer);
        d.done(QDialog::Accepted);
    };
}

ModalScript::Step Expect(const char* name)
{
    return [name](QDialog& d) { EXPECT_EQ(d.objectName(), QString::fromLatin1(name)); };
}

// A designer list of one name, guarded by `password` (none when empty).
void WriteDesignerList(const QString& password = QString())
{
    ASSERT_TRUE(WriteClientList(ClientListPath(), {{QStringLiteral("Ι. Παπαδόπουλος")}, MakePasswordField(password)}));
}

QMap<QString, QVariant> AsMapOf(const QVector<SheetWrite>& cells)
{
    QMap<QString, QVariant> map;
    for (const SheetWrite& w : cells)
        map.insert(w.cell, w.value);
    return map;
}

} // namespace

class PrintOptionsTest : public PrintoutTest {
protected:
    void SetUp() override
    {
        PrintoutTest::SetUp();
        Study.WinFamilyNT = -1;   // the family whose default printer the program switches
        ASSERT_TRUE(BuildPrinterList());
        Study.PrintViaSpreadsheet = -1;
        KnownSummerStudy(2);
    }

    void ShiftEsc(FrmPSPrn& dialog)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
        QApplication::sendEvent(&dialog, &key);
    }
};

TEST_F(PrintOptionsTest, OpensOnTheDefaultPrinterAndPutsItBackOnClosing)
{
    FrmPSPrn dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ΕΚΤΥΠΩΣΗ ΑΠΟΤΕΛΕΣΜΑΤΩΝ ΨΥΧΡΟΜΕΤΡΙΑΣ (μέσω Excel)"));
    ASSERT_EQ(dialog.Cbo_Printers->count(), 2);
    EXPECT_EQ(dialog.Cbo_Printers->currentText(), platform::kPdfPrinterName);
    EXPECT_EQ(Study.SavedDefaultPrinter, platform::kPdfPrinterName);
    EXPECT_TRUE(dialog.Chk_XL->isHidden());
    EXPECT_FALSE(dialog.Shp_FName->isHidden());
    EXPECT_TRUE(dialog.LblWait->isHidden());

    // Another printer becomes the default at once; the one of the opening comes back.
    dialog.Cbo_Printers->setCurrentIndex(0);
    dialog.Cbo_Printers_Click();
    EXPECT_EQ(PrinterNameOnly(GetDefaultPrinterName()), kOffice);
    EXPECT_EQ(Study.PrinterChanged, -1);
    EXPECT_EQ(platform::CurrentPrinterName(), kOffice);
    dialog.Cbo_Printers->setCurrentIndex(1);
    dialog.Cbo_Printers_Click();
    EXPECT_EQ(Study.PrinterChanged, 0);
    // The printer of the opening picked again: the default is put back at
    // once, as no close would put it back now.
    EXPECT_EQ(PrinterNameOnly(GetDefaultPrinterName()), platform::kPdfPrinterName);
    EXPECT_TRUE(platform::SettingValue(kDefaultPrinterSetting).toString().isEmpty());
    dialog.Cbo_Printers->setCurrentIndex(0);
    dialog.Cbo_Printers_Click();
    dialog.SSCommand3->click();
    EXPECT_EQ(PrinterNameOnly(GetDefaultPrinterName()), platform::kPdfPrinterName);
    EXPECT_TRUE(platform::SettingValue(kDefaultPrinterSetting).toString().isEmpty());
    EXPECT_EQ(Study.PrinterChanged, 0);

    Study.PrintViaSpreadsheet = 0;
    FrmPSPrn plain;
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("ΕΚΤΥΠΩΣΗ ΑΠΟΤΕΛΕΣΜΑΤΩΝ ΨΥΧΡΟΜΕΤΡΙΑΣ"));
}

TEST_F(PrintOptionsTest, ShiftEscShowsTheFileOptionBehindTheListPassword)
{
    FrmPSPrn dialog;
    // No designer list: nothing.
    ShiftEsc(dialog);
    EXPECT_TRUE(dialog.Chk_XL->isHidden());

    // A guarded list and a wrong password: nothing, and no message.
    WriteDesignerList(QStringLiteral("σωστό"));
    ModalScript modal{[](QDialog& d) {
        auto& pass = dynamic_cast<FrmCLPass&>(d);
        pass.TxtPass->setText(QStringLiteral("λάθος"));
        pass.CmdOK->click();
    }};
    ShiftEsc(dialog);
    EXPECT_TRUE(dialog.Chk_XL->isHidden());
    EXPECT_TRUE(modal.steps.empty());

    // The right password shows it; a second Shift+Esc hides it without asking.
    modal.steps = {[](QDialog& d) {
        auto& pass = dynamic_cast<FrmCLPass&>(d);
        pass.TxtPass->setText(QStringLiteral("σωστό"));
        pass.CmdOK->click();
    }};
    ShiftEsc(dialog);
    EXPECT_FALSE(dialog.Chk_XL->isHidden());
    EXPECT_FALSE(dialog.Txt_FName->isHidden());
    EXPECT_FALSE(dialog.Cmd_FName->isHidden());
    EXPECT_TRUE(dialog.Shp_FName->isHidden());
    ShiftEsc(dialog);
    EXPECT_TRUE(dialog.Chk_XL->isHidden());
    EXPECT_FALSE(dialog.Shp_FName->isHidden());

    // An unguarded list opens it at once while no password was typed.
    WriteDesignerList(QString());
    Study.ListPassword.clear();
    ShiftEsc(dialog);
    EXPECT_FALSE(dialog.Chk_XL->isHidden());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PrintOptionsTest, TheWorkbookNameComesFromTheSaveDialogAndLeavesTheStudyPathAlone)
{
    WriteDesignerList(QString());
    FrmPSPrn dialog;
    ShiftEsc(dialog);
    ASSERT_FALSE(dialog.Chk_XL->isHidden());

    // A study without a path: the check box clears itself after the dialog.
    Study.FileName.clear();
    ModalScript modal{[](QDialog& d) { d.reject(); }};
    dialog.Chk_XL->setChecked(true);
    EXPECT_FALSE(dialog.Chk_XL->isChecked());
    EXPECT_EQ(dialog.Txt_FName->text(), QString());

    // With a path: the dialog starts in ASCII of the study folder and proposes the study's name.
    Study.FileName = QStringLiteral("/srv/AIRFiles/Μελέτη.AIR");
    const QString chosen = folder.file(QStringLiteral("proj.2024/Έκθεση.xlsx"));
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("proj.2024"))));
    QString startFolder;
    modal.steps = {[&](QDialog& d) {
        startFolder = qobject_cast<QFileDialog*>(&d)->directory().absolutePath();
        SaveAs(chosen)(d);
    }};
    dialog.Chk_XL->setChecked(true);
    EXPECT_TRUE(dialog.Chk_XL->isChecked());
    EXPECT_EQ(dialog.Txt_FName->text(), chosen);
    EXPECT_EQ(dialog.WorkbookPath(), chosen);
    EXPECT_EQ(Study.FileName, QStringLiteral("/srv/AIRFiles/Μελέτη.AIR"));
    EXPECT_EQ(startFolder, folder.file(QStringLiteral("AIRFiles/ASCII")));

    // Cmd_FName cancelled: the name stays.
    modal.steps = {[](QDialog& d) { d.reject(); }};
    dialog.Cmd_FName->click();
    EXPECT_EQ(dialog.Txt_FName->text(), chosen);

    // The workbook: the announcement, then the file; a second time the
    // question about the file that is there, and No keeps it.
    messages.answers = {MsgAnswer::Yes};
    dialog.SSCommand1->click();
    const QString workbook = folder.file(QStringLiteral("proj.2024/Έκθεση_PSS.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(workbook));
    EXPECT_EQ(ReadWorkbookCells(workbook).value("A7").value,
              QStringLiteral("Καλοκαίρι : Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα"));
    EXPECT_EQ(Study.WorkbookName, folder.file(QStringLiteral("proj.2024/Έκθεση")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("... Θα δημιουργηθεί Αρχείο του < Microsoft Excel > ..."));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("  ! !  ΠΡΟΣΟΧΗ  ! ! "));
    EXPECT_EQ(messages.shown[0].defaultButton, 2);

    WriteFileBytes(workbook, "older");
    messages.answers = {MsgAnswer::Yes, MsgAnswer::No};
    dialog.SSCommand1->click();
    EXPECT_EQ(ReadFileBytes(workbook), QByteArray("older"));
    EXPECT_TRUE(messages.LastText().contains(workbook + QStringLiteral(" >, υπάρχει ήδη")));
    EXPECT_EQ(messages.shown.back().icon, MsgIcon::Critical);
    EXPECT_EQ(Study.Answer, QString());

    // No to the announcement writes nothing either.
    messages.answers = {MsgAnswer::No};
    dialog.SSCommand1->click();
    EXPECT_EQ(ReadFileBytes(workbook), QByteArray("older"));

    // Hidden again, the option is off: a plain preview although still checked.
    ShiftEsc(dialog);
    EXPECT_TRUE(dialog.Chk_XL->isChecked());
    modal.steps = {Expect("SheetPreview")};
    dialog.SSCommand1->click();
    EXPECT_TRUE(modal.steps.empty());
    EXPECT_EQ(ReadFileBytes(workbook), QByteArray("older"));
}

// A study not saved yet: the name given in the Save As dialog keeps the
// option ticked, and the workbook is written under it; the study stays
// without a path.
TEST_F(PrintOptionsTest, AStudyNotSavedYetGetsItsWorkbookUnderTheNameGiven)
{
    WriteDesignerList(QString());
    FrmPSPrn dialog;
    ShiftEsc(dialog);
    ASSERT_FALSE(dialog.Chk_XL->isHidden());
    Study.FileName.clear();
    const QString chosen = folder.file(QStringLiteral("Έκθεση.xlsx"));
    ModalScript modal{SaveAs(chosen)};
    dialog.Chk_XL->setChecked(true);
    EXPECT_TRUE(modal.steps.empty());
    EXPECT_TRUE(dialog.Chk_XL->isChecked());
    EXPECT_EQ(dialog.Txt_FName->text(), chosen);
    EXPECT_TRUE(messages.shown.empty());

    messages.answers = {MsgAnswer::Yes};
    dialog.SSCommand1->click();
    const QString workbook = folder.file(QStringLiteral("Έκθεση_PSS.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(workbook));
    EXPECT_EQ(ReadWorkbookCells(workbook).value("A7").value,
              QStringLiteral("Καλοκαίρι : Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα"));
    ASSERT_EQ(messages.shown.size(), 1u);   // the announcement only
    EXPECT_TRUE(Study.FileName.isEmpty());
}

TEST_F(PrintOptionsTest, PrintGoesToThePrinterOfThePrinterDialog)
{
    FrmPSPrn dialog;
    // Cancelled: nothing printed, nothing shown.
    ModalScript modal{[](QDialog& d) { d.reject(); }};
    Study.Busy = -1;
    dialog.SSCommand2->click();
    EXPECT_EQ(Study.ErrorCode, 0);
    EXPECT_EQ(Study.Busy, 0);
    EXPECT_TRUE(dialog.LblWait->isHidden());

    // A printer picked in the list first: the print takes the default of that
    // moment as the one to put back, and selects the printer of the opening
    // again, before the printer dialog and after the print.
    dialog.Cbo_Printers->setCurrentIndex(0);
    dialog.Cbo_Printers_Click();
    ASSERT_EQ(PrinterNameOnly(GetDefaultPrinterName()), kOffice);
    {
        modal.steps = {[](QDialog& d) {
            EXPECT_EQ(PrinterNameOnly(GetDefaultPrinterName()), platform::kPdfPrinterName);
            d.reject();
        }};
        dialog.SSCommand2->click();
        EXPECT_TRUE(modal.steps.empty());
        EXPECT_EQ(Study.SavedDefaultPrinter, kOffice);
        EXPECT_EQ(dialog.Cbo_Printers->currentText(), platform::kPdfPrinterName);
        EXPECT_EQ(Study.PrinterChanged, -1);
    }

    // The PDF printer, its file in the study folder.
    const QString studies = folder.file(QStringLiteral("Μελέτες"));
    ASSERT_TRUE(QDir().mkpath(studies));
    WriteFileBytes(folder.file(QStringLiteral("~quon.psy")), platform::ToCp1253(studies + QStringLiteral("/\r\n")));
    // An unsaved study is filed under its title.
    Study.FileName.clear();
    Study.StudyTitle = QStringLiteral(" Κτίριο Α/Β ");
    QString proposed;
    modal.steps = {PdfPrinterWrites({}, &proposed)};
    dialog.SSCommand2->click();
    EXPECT_TRUE(modal.steps.empty());
    EXPECT_EQ(proposed, studies + QStringLiteral("/Κτίριο Α Β.pdf"));
    EXPECT_TRUE(ReadFileBytes(studies + QStringLiteral("/Κτίριο Α Β.pdf")).startsWith("%PDF"));
    // A file typed into the printer dialog's output-file field is the one written.
    modal.steps = {PdfPrinterWrites(studies + QStringLiteral("/Μελέτη.pdf"))};
    dialog.SSCommand2->click();
    EXPECT_TRUE(modal.steps.empty());
    EXPECT_TRUE(ReadFileBytes(studies + QStringLiteral("/Μελέτη.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(dialog.LblWait->isHidden());
    // Restored to the default of the print's start, then the printer of the
    // opening selected again.
    EXPECT_EQ(dialog.Cbo_Printers->currentText(), platform::kPdfPrinterName);
    EXPECT_EQ(PrinterNameOnly(GetDefaultPrinterName()), platform::kPdfPrinterName);

    // A printer the print system cannot reach: reported, and nothing else printed.
    modal.steps = {PrinterDialogPicks(kOffice)};
    messages.answers = {MsgAnswer::OK};
    dialog.SSCommand2->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("Η Εκτύπωση ΔΕΝ έγινε")));
    // Closing puts back the default the last print started from.
    dialog.SSCommand3->click();
    EXPECT_EQ(PrinterNameOnly(GetDefaultPrinterName()), PrinterNameOnly(Study.SavedDefaultPrinter));
}

TEST_F(PrintOptionsTest, DesignerButtonOpensTheListAndItsChoiceIsPrinted)
{
    WriteDesignerList(QString());
    FrmPSPrn dialog;
    ModalScript modal{[](QDialog& d) {
        auto& list = dynamic_cast<FrmCLient&>(d);
        Study.SelectedDesigner = QStringLiteral("Α. Γεωργίου");
        Study.DesignerName = Study.SelectedDesigner;
        list.reject();
    }};
    dialog.Cmd_Client->click();
    EXPECT_TRUE(modal.steps.empty());
    EXPECT_EQ(ResultsCellMap(Study).front().value.toString(), QStringLiteral("Μελετητής : Α. Γεωργίου"));
}

// ---------------------------------------------------------------- from the results window

class ResultsPrintRoadTest : public PrintoutTest {};

TEST_F(ResultsPrintRoadTest, FromTheResultsWindowToPreviewPrintAndWorkbook)
{
    Calculate(MetricStudy(kWatt, "11630", "2326"));
    Study.WinFamilyNT = -1;
    ASSERT_TRUE(BuildPrinterList());
    WriteDesignerList();
    FrmPSRes results;
    ASSERT_TRUE(results.Load());
    Study.FileName = folder.file(QStringLiteral("AIRFiles/Γραφεία.AIR"));
    const QString pdf = folder.file(QStringLiteral("Γραφεία.pdf"));
    const QString workbook = folder.file(QStringLiteral("AIRFiles/ASCII/Γραφεία_PSS.xlsx"));
    QString mixShown = results.TxtH_M->text();

    ModalScript modal{[&](QDialog& d) {
        auto& options = dynamic_cast<FrmPSPrn&>(d);
        // Preview.
        ModalScript inner{Expect("SheetPreview")};
        options.SSCommand1->click();
        EXPECT_TRUE(inner.steps.empty());
        // Print to the PDF printer.
        // Its file is asked for once, in the printer dialog, which proposes the
        // study's own name in the study folder.
        QString proposed;
        inner.steps = {PdfPrinterWrites({}, &proposed)};
        options.SSCommand2->click();
        EXPECT_TRUE(inner.steps.empty());
        EXPECT_EQ(proposed, pdf);
        // The workbook, under the study's own name.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
        QApplication::sendEvent(&options, &key);
        inner.steps = {SaveAs(folder.file(QStringLiteral("AIRFiles/ASCII/Γραφεία.xlsx")))};
        options.Chk_XL->setChecked(true);
        messages.answers = {MsgAnswer::Yes};
        options.SSCommand1->click();
        options.SSCommand3->click();
    }};
    results.CmdPrintR->click();
    EXPECT_TRUE(modal.steps.empty());
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
    const auto cells = ReadWorkbookCells(workbook);
    // The enthalpy of the workbook is the one the window shows, in its unit.
    EXPECT_EQ(FormatNumber(cells.value("B31").value.toDouble(), QStringLiteral("#,##0.00")), mixShown);
    EXPECT_EQ(cells.value("C31").value, results.TxtHMUn->text());
    EXPECT_EQ(cells.value("A4").value, QStringLiteral("Μελέτη δοκιμής"));
}

TEST_F(ResultsPrintRoadTest, TheDiagramButtonOpensTheWindowOfTheProcess)
{
    Calculate(MetricStudy(kKcal, "10000", "2000"));
    FrmPSRes results;
    ASSERT_TRUE(results.Load());
    const QString coilShown = results.TxtDB_T->text();
    QString diagramCoil;
    ModalScript modal{[&](QDialog& d) {
        auto& diagram = dynamic_cast<FrmPSDiagram&>(d);
        EXPECT_EQ(d.objectName(), Study.Reheat != 0 ? QStringLiteral("FrmPSReh") : QStringLiteral("FrmPSNoHum"));
        diagramCoil = diagram.TxtDB_T->text();
        diagram.SSCommand1->click();
    }};
    results.Cmd_Dgrm->click();
    EXPECT_TRUE(modal.steps.empty());
    EXPECT_TRUE(diagramCoil.startsWith(coilShown.left(coilShown.indexOf(QLatin1Char(','))))) << diagramCoil.toStdString();

    // A raised supply temperature gives reheat: the reheat diagram.
    Study.NewReheat = 900;
    Study.NewSupplyDB = 17;
    modal.steps = {[](QDialog& d) { EXPECT_EQ(d.objectName(), QStringLiteral("FrmPSReh")); }};
    results.Cmd_Dgrm->click();
    EXPECT_TRUE(modal.steps.empty());
}

TEST_F(ResultsPrintRoadTest, PrintedEnthalpiesAreThoseTheResultsWindowShows)
{
    const struct {
        const char* name;
        SummerStudy study;
        double toKcalkg;   // the printed enthalpy back to kcal/kg
    } cases[] = {
        {"W", MetricStudy(kWatt, "11630", "2326"), 1 / 4.18675},
        {"kcal/h", MetricStudy(kKcal, "10000", "2000"), 1},
        {"kW", MetricStudy(kKW, "11,63", "2,326"), 1 / 4.18675},
        {"RT", MetricStudy(kRT, "3,3", "0,66"), 1 / 4.18675},
        {"Btu/h with °C", MetricStudy(kBtuhC, "39709", "7942"), 1},
        {"English", EnglishWorkedExample(), 0.2518301785 / 0.45359},
    };
    for (const auto& c : cases) {
        Calculate(c.study);
        FrmPSRes results;
        ASSERT_TRUE(results.Load()) << c.name;
        const auto cells = AsMapOf(ResultsCellMap(Study));
        EXPECT_EQ(FormatNumber(cells.value("B31").toDouble(), QStringLiteral("#,##0.00")), results.TxtH_M->text())
            << c.name;
        EXPECT_EQ(FormatNumber(cells.value("B36").toDouble(), QStringLiteral("#,##0.00")), results.TxtH_T->text())
            << c.name;
        EXPECT_EQ(cells.value("C31").toString(), results.TxtHMUn->text()) << c.name;
        // The mixed air of these studies (27 °C, 20 °C wet bulb) holds some
        // 18 kcal/kg on the program's enthalpy scale; one conversion too many
        // or too few leaves that range.
        const double mixKcal = cells.value("B31").toDouble() * c.toKcalkg;
        EXPECT_GT(mixKcal, 16) << c.name;
        EXPECT_LT(mixKcal, 20) << c.name;
        // Loads printed in the unit they were typed in.
        EXPECT_NEAR(cells.value("B22").toDouble(), ParseNumber(c.study.sens), 0.01 * ParseNumber(c.study.sens))
            << c.name;
    }
}

TEST_F(ResultsPrintRoadTest, EveryWindowOfTheResultsOpensWholeAndCentredOnA1366By768Screen)
{
    const QRect screen(0, 0, 1366, 768);
    platform::SetScreenArea(screen);
    Calculate(MetricStudy(kWatt, "11630", "2326"));
    Study.WinFamilyNT = -1;
    ASSERT_TRUE(BuildPrinterList());
    FrmPSRes results;
    ASSERT_TRUE(results.Load());
    results.show();
    QCoreApplication::processEvents();

    // What a user sees: the whole window on the screen, centred across it.
    const auto check = [&](QWidget& window, const QString& name) {
        QCoreApplication::processEvents();
        const QRect shown = window.frameGeometry();
        EXPECT_TRUE(screen.contains(shown)) << name.toStdString() << " at " << shown.x() << "," << shown.y()
                                            << " " << shown.width() << "x" << shown.height();
        EXPECT_NEAR(shown.center().x(), screen.center().x(), 1) << name.toStdString();
        EXPECT_EQ(shown.topLeft(), platform::CenteredPosition(screen, shown.size())) << name.toStdString();
        window.grab().save(ScreenshotFolder() + QChar('/') + name + QStringLiteral(".png"));
    };
    check(results, QStringLiteral("FrmPSRes"));

    QStringList opened;
    ModalScript modal;
    const auto look = [&](QDialog& d) {
        opened << d.objectName();
        check(d, d.objectName());
        d.reject();
    };
    modal.steps = {look};
    results.CmdPrintR->click();
    modal.steps = {look};
    results.Cmd_Dgrm->click();
    modal.steps = {look};
    results.CmdFA->click();
    modal.steps = {look};
    results.CmdChangeT->click();
    EXPECT_TRUE(modal.steps.empty());
    EXPECT_EQ(opened.size(), 4) << opened.join(QLatin1Char(' ')).toStdString();
    platform::SetScreenArea({});
}
