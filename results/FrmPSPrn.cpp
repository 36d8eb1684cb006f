/*
 * Runs the print dialog of the results: the user picks a printer, may name a workbook file, and
 * the job goes to PrintResultsToExcel as a preview, a workbook or a print. The methods talk to
 * each other through the shared Study, above all Study.Answer, which holds a chosen path, the
 * no-file word or YES/NO, so it has to be read before the next question overwrites it. A pick in
 * the printer list can switch the system's default printer; SavedDefaultPrinter and PrinterChanged
 * keep track of that, and closing the dialog ends in done(), where Form_Unload puts the default
 * back.
 */
#include "results/FrmPSPrn.h"

#include "platform/Beep.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "platform/Window.h"
#include "results/ButtonPictures.h"
#include "results/ResultsPrintout.h"
#include "shell/DLOpbar.h"
#include "shell/Files.h"
#include "shell/FrmCLient.h"
#include "shell/Messages.h"
#include "shell/Printers.h"
#include "shell/SheetPrinting.h"
#include "shell/StudyState.h"
#include "shell/WindowServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNoFile = QStringLiteral("NoFileAtAll");

QPushButton* PictureButton(QWidget* parent, const char* name, const platform::Picture& picture, const QString& tip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(picture.Icon());
    button->setIconSize(picture.Size());
    button->setToolTip(tip);
    return button;
}

} // namespace

// BuildWindow comes first because Form_Load fills the printer list it creates. `results` may be
// null; it is kept as a bare pointer and handed on at each preview or print, so what it points to
// has to outlive the dialog.
FrmPSPrn::FrmPSPrn(QWidget* parent, const ResultsWindowState* results) : QDialog(parent), results_(results)
{
    setObjectName(QStringLiteral("FrmPSPrn"));
    BuildWindow();
    Form_Load();
}

void FrmPSPrn::BuildWindow()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    platform::ShowPicture(Image1, BannerPicture(QStringLiteral("Εκτύπωση Αποτελεσμάτων"), 520));

    Cbo_Printers = new QComboBox(this);
    Cbo_Printers->setObjectName(QStringLiteral("Cbo_Printers"));
    Cmd_Client = new QPushButton(QStringLiteral(" Επιλογή Ονόματος Μελετητή "), this);
    Cmd_Client->setObjectName(QStringLiteral("Cmd_Client"));

    auto* fileArea = new QWidget(this);
    auto* fileGrid = new QGridLayout(fileArea);
    fileGrid->setContentsMargins(0, 0, 0, 0);
    Chk_XL = new QCheckBox(QStringLiteral("Δημιουργία Αρχείου του < Microsoft Excel >"), fileArea);
    Chk_XL->setObjectName(QStringLiteral("Chk_XL"));
    Txt_FName = new QLineEdit(fileArea);
    Txt_FName->setObjectName(QStringLiteral("Txt_FName"));
    Cmd_FName = new QPushButton(QStringLiteral(" Καθορισμός Ονόματος Αρχείου < Excel > "), fileArea);
    Cmd_FName->setObjectName(QStringLiteral("Cmd_FName"));
    Shp_FName = new QFrame(fileArea);
    Shp_FName->setObjectName(QStringLiteral("Shp_FName"));
    Shp_FName->setFrameShape(QFrame::StyledPanel);
    Shp_FName->setAutoFillBackground(true);
    Shp_FName->setStyleSheet(QStringLiteral("QFrame#Shp_FName { background: #e3ebf4; border: 1px solid #b0bfd0; }"));
    fileGrid->addWidget(Chk_XL, 0, 0, 1, 2);
    fileGrid->addWidget(Txt_FName, 1, 0);
    fileGrid->addWidget(Cmd_FName, 1, 1);
    // Laid over the same cells as the check box, the name and its button: Form_KeyDown shows
    // either this frame or those three, and the fixed height below keeps the dialog's size the
    // same when they swap.
    fileGrid->addWidget(Shp_FName, 0, 0, 2, 2);
    fileArea->setFixedHeight(64);
    for (QWidget* w : {static_cast<QWidget*>(Chk_XL), static_cast<QWidget*>(Txt_FName), static_cast<QWidget*>(Cmd_FName)})
        w->hide();

    SSCommand1 = PictureButton(this, "SSCommand1", PreviewPicture(), QStringLiteral("Προεπισκόπηση"));
    SSCommand2 = PictureButton(this, "SSCommand2", PrintPicture(), QStringLiteral("Εκτύπωση"));
    SSCommand3 = PictureButton(this, "SSCommand3", ClosePicture(), QStringLiteral("Κλείσιμο και Επιστροφή"));
    LblWait = new QLabel(QStringLiteral("... Παρακαλώ, Περιμένετε ..."), this);
    LblWait->setObjectName(QStringLiteral("LblWait"));
    LblWait->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    LblWait->hide();
    DLOpbar1 = new DLOpbar(this);
    DLOpbar1->setObjectName(QStringLiteral("DLOpbar1"));
    DLOpbar1->setFixedSize(160, 18);
    DLOpbar1->hide();

    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Εκτυπωτής :"), this));
    printerRow->addWidget(Cbo_Printers, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SSCommand1);
    buttons->addWidget(SSCommand2);
    buttons->addStretch();
    buttons->addWidget(SSCommand3);
    auto* wait = new QHBoxLayout;
    wait->addWidget(LblWait);
    wait->addWidget(DLOpbar1);
    wait->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(Image1);
    layout->addLayout(printerRow);
    layout->addWidget(Cmd_Client, 0, Qt::AlignLeft);
    layout->addWidget(fileArea);
    layout->addLayout(wait);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated reports a pick by the user and stays silent for setCurrentIndex, which is why
    // SelectOpeningPrinter calls Cbo_Printers_Click itself.
    connect(Cbo_Printers, &QComboBox::activated, this, [this] { Cbo_Printers_Click(); });
    connect(Chk_XL, &QCheckBox::toggled, this, &FrmPSPrn::Chk_XL_Click);
    connect(Cmd_FName, &QPushButton::clicked, this, &FrmPSPrn::Cmd_FName_Click);
    connect(Cmd_Client, &QPushButton::clicked, this, &FrmPSPrn::Cmd_Client_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &FrmPSPrn::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &FrmPSPrn::SSCommand2_Click);
    connect(SSCommand3, &QPushButton::clicked, this, &FrmPSPrn::SSCommand3_Click);
}

// FormLoading is -1 while the list is filled, which makes Cbo_Printers_Click return at once. The
// default's bare name is stored before the search because it is the text looked for; if the list
// does not have it, the selection stays as FillPrinterCombo left it.
void FrmPSPrn::Form_Load()
{
    Study.FormLoading = -1;
    CenterForm(*this);
    setWindowTitle(Study.PrintViaSpreadsheet == -1 ? QStringLiteral("ΕΚΤΥΠΩΣΗ ΑΠΟΤΕΛΕΣΜΑΤΩΝ ΨΥΧΡΟΜΕΤΡΙΑΣ (μέσω Excel)")
                                                   : QStringLiteral("ΕΚΤΥΠΩΣΗ ΑΠΟΤΕΛΕΣΜΑΤΩΝ ΨΥΧΡΟΜΕΤΡΙΑΣ"));
    Cbo_Printers->clear();
    FillPrinterCombo(*this);
    Study.SavedDefaultPrinter = PrinterNameOnly(GetDefaultPrinterName());
    const int index = Cbo_Printers->findText(Study.SavedDefaultPrinter);
    if (index >= 0)
        Cbo_Printers->setCurrentIndex(index);
    Study.FormLoading = 0;
}

// A pick of the saved default undoes an earlier switch. A pick of another printer makes that one
// the default, provided the printer list file exists, is not empty and has a record of the name;
// PrinterChanged becomes -1 either way, so that closing restores the default.
void FrmPSPrn::Cbo_Printers_Click()
{
    if (Study.FormLoading == -1 || Cbo_Printers->currentIndex() < 0)
        return;
    const QString entry = Cbo_Printers->currentText();
    if (entry.trimmed() == Study.SavedDefaultPrinter.trimmed()) {
        // The default of the opening: a switch made by an earlier pick is
        // put back now (closing puts back only while PrinterChanged is set).
        RestoreDefaultPrinter();
        Study.PrinterChanged = 0;
        platform::SetCurrentPrinterName(entry);
        return;
    }
    int16_t exists = 0;
    int32_t length = 0;
    FileExistsLen(ProgramFolderPath() + kPrinterListFile, exists, length);
    if (exists && length > 0 && FindPrinterRecord(entry)) {
        SetDefaultPrinterNT();
        // The printer dialog of the print opens on the printer picked.
        platform::SetCurrentPrinterName(entry);
    }
    Study.PrinterChanged = -1;
}

// isHidden reads the check box's own flag, whatever its parents show. A box left checked and then
// hidden again no longer counts, and SSCommand1_Click goes back to the preview.
bool FrmPSPrn::FileOptionOn() const { return !Chk_XL->isHidden() && Chk_XL->isChecked(); }

// The check box's hidden flag tells which way Shift+Esc goes: the file option appears once
// DesignerListGateOpens agrees, and goes away again without a question. With PrintViaSpreadsheet
// at 0 the keys do nothing.
void FrmPSPrn::Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift)
{
    if (Study.PrintViaSpreadsheet == 0 || keyCode != Qt::Key_Escape || !(shift & Qt::ShiftModifier))
        return;
    const bool reveal = Chk_XL->isHidden();
    if (reveal && !DesignerListGateOpens(this))
        return;
    Chk_XL->setVisible(reveal);
    Txt_FName->setVisible(reveal);
    Cmd_FName->setVisible(reveal);
    Shp_FName->setVisible(!reveal);
}

// Shift+Esc ends here even if Form_KeyDown declines it. Other keys go on to QDialog, whose plain
// Esc rejects the dialog and so still passes through Form_Unload.
void FrmPSPrn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && (event->modifiers() & Qt::ShiftModifier)) {
        Form_KeyDown(event->key(), event->modifiers());
        return;
    }
    QDialog::keyPressEvent(event);
}

// Mode 1 proposes a name made from the study's file name and stores it as StudyName; any other
// mode proposes the text of the name box and stores it as WorkbookName. Both are stored before the
// dialog opens, so they stay changed after a cancel.
void FrmPSPrn::WhichFile(int16_t mode)
{
    QString proposed;
    if (mode == 1) {
        Study.StudyName = WorkbookStudyName(Study.FileName);
        proposed = Study.StudyName;
    } else {
        Study.WorkbookName = Txt_FName->text().trimmed();
        proposed = Study.WorkbookName;
    }
    const QString studies = GetSavedFolder();
    // ASCII/ is appended directly, so the saved folder has to end with a separator.
    const QString folder = studies.isEmpty() ? ProgramFolderPath() + QStringLiteral("AIRFiles/ASCII/")
                                             : studies + QStringLiteral("ASCII/");
    QDir().mkpath(folder);
    const QString chosen = platform::AskSaveFileName(this, QStringLiteral("Αρχείο του < Excel >"), folder, proposed,
                                                     QStringLiteral("Excel_Like Files (*.xlsx)"));
    Study.Answer = chosen.isEmpty() ? kNoFile : chosen;
}

void FrmPSPrn::Chk_XL_Click(bool checked)
{
    if (!checked) {
        Txt_FName->clear();
        return;
    }
    WhichFile(1);
    // A study not saved yet takes its workbook under the name given as well:
    // the name is all the workbook needs.
    if (Study.Answer != kNoFile) {
        workbookPath_ = Study.Answer;
        Txt_FName->setText(workbookPath_.trimmed());
    } else {
        // Clearing the check box fires toggled, which runs this method again with false and
        // empties the name box; workbookPath_ keeps the last path accepted.
        Study.Answer.clear();
        Chk_XL->setChecked(false);
    }
}

void FrmPSPrn::Cmd_FName_Click()
{
    WhichFile(2);
    if (Study.Answer == kNoFile) {
        Txt_FName->setText(workbookPath_.trimmed());
    } else {
        workbookPath_ = Study.Answer;
        Txt_FName->setText(Study.Answer);
    }
}

void FrmPSPrn::Cmd_Client_Click() { OpenDesignerList(this); }

// Question 1 takes the file's path from Study.Answer and then overwrites it with the reply, so the
// caller puts the path there just before and reads the reply just after. An unknown code beeps and
// leaves Study.Answer as it was.
void FrmPSPrn::PRNMessages(int16_t code)
{
    DoubleBeep();
    const QString title = QStringLiteral("  ! !  ΠΡΟΣΟΧΗ  ! ! ");
    QString text;
    platform::MsgIcon icon = platform::MsgIcon::Critical;
    if (code == 1) {
        text = MessageText({QStringLiteral("... To Αρχείο < ") + Study.Answer + QStringLiteral(" >, υπάρχει ήδη ..."),
                            QStringLiteral("... ΘΕΛΕΤΕ ΝΑ ΤΟ ΑΝΤΙΚΑΤΑΣΤΗΣΩ ?? ...")});
    } else if (code == 3) {
        text = QStringLiteral("... Θα δημιουργηθεί Αρχείο του < Microsoft Excel > ...");
        icon = platform::MsgIcon::Information;
    } else {
        return;
    }
    const platform::MsgAnswer answer = platform::ShowMessageBox(text, platform::MsgButtons::YesNo, icon, title, 2);
    Study.Answer = answer == platform::MsgAnswer::Yes ? QStringLiteral("YES") : QStringLiteral("NO");
}

// Painted at once because the export that follows runs in the same call, before the event loop
// could draw the label.
void FrmPSPrn::ShowWait(bool visible)
{
    LblWait->setVisible(visible);
    if (visible)
        LblWait->repaint();
}

// With the file option on, two questions can stop the work: whether to make a workbook at all, and
// whether to replace one already at that path. Study.Answer is emptied after each reply so that no
// YES is left for a later reader.
void FrmPSPrn::SSCommand1_Click()
{
    const bool fileOption = FileOptionOn();
    if (fileOption) {
        PRNMessages(3);
        const bool yes = Study.Answer == QLatin1String("YES");
        Study.Answer.clear();
        if (!yes)
            return;
        Study.WorkbookName = WorkbookNameFromText(Txt_FName->text());
        const QString path = ResultsWorkbookPath(Study);
        if (QFileInfo::exists(path)) {
            Study.Answer = path;
            PRNMessages(1);
            const bool replace = Study.Answer == QLatin1String("YES");
            Study.Answer.clear();
            if (!replace)
                return;
        }
    }
    Study.AppPath = ProgramFolderPath();
    if (Study.PrintViaSpreadsheet != 0) {
        ShowWait(true);
        int16_t mode = fileOption ? kPrintWorkbook : kPrintPreview;
        int16_t copies = 0;
        QString printer;
        PrintResultsToExcel(mode, printer, copies, this, results_);
        ShowWait(false);
    }
}

// The default printer is noted as it stands now, the printer of the opening is picked, and the
// user confirms printer and copies before anything prints. After a print the default goes back and
// the list returns to the opening printer. After a cancel, a switch made by the pick remains until
// Form_Unload undoes it, since PrinterChanged is set.
void FrmPSPrn::SSCommand2_Click()
{
    Study.AppPath = ProgramFolderPath();
    if (Study.PrintViaSpreadsheet == 0)
        return;
    // The default printer as it is now; the printer of the opening is chosen
    // again (its selection switches the default to it when they differ).
    Study.SavedDefaultPrinter = PrinterNameOnly(GetDefaultPrinterName());
    SelectOpeningPrinter();
    Cbo_Printers->repaint();
    QString printer;
    int16_t copies = 0;
    const QString pdf = ProposedPdfPath(PrintoutDocumentName(Study.FileName, Study.StudyTitle));
    if (!ChoosePrinter(this, printer, copies, pdf)) {
        ShowWait(false);
        return;
    }
    ShowWait(true);
    int16_t mode = kPrintOut;
    PrintResultsToExcel(mode, printer, copies, this, results_);
    RestoreDefaultPrinter();
    SelectOpeningPrinter();
    ShowWait(false);
}

void FrmPSPrn::SelectOpeningPrinter()
{
    for (int i = 0; i < Cbo_Printers->count(); ++i) {
        if (Cbo_Printers->itemText(i) == Study.SelectedPrinter) {
            Cbo_Printers->setCurrentIndex(i);
            Cbo_Printers_Click();
            return;
        }
    }
}

void FrmPSPrn::SSCommand3_Click() { accept(); }

// The flag lets the restore run once even if done() is called again.
void FrmPSPrn::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (Study.PrinterChanged == -1) {
        RestoreDefaultPrinter();
        Study.PrinterChanged = 0;
    }
}

// accept() and reject(), and with them Esc and the window's close button, end here; the default
// printer is back before the opener regains control.
void FrmPSPrn::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void FrmPSPrn::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    platform::DrawSunkenEdge(*this);
}

// The edge follows the window's border, so a new size needs the whole window painted again, not
// just the part uncovered.
void FrmPSPrn::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    update();
}
