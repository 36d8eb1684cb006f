/*
 * Lists the studies of one folder by title and hands back the path of the chosen one. Form_Load
 * reads the file names, has records built from them and fills LstStudies; from then on a row
 * number is the index into names_ and records_ alike, so the three must keep the same order and
 * length. Study.FilePattern and the season flags are read here and not set, so they must be right
 * before the dialog is built. The outcome is Study.FileName, or SwitchRequested when the user
 * wants the other dialog.
 */
#include "files/FrmOpenSave.h"

#include "files/DialogControls.h"
#include "files/StudyIndex.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "shell/Messages.h"
#include "shell/Files.h"
#include "shell/Numbers.h"
#include "shell/StudyState.h"
#include "shell/WindowServices.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>


FrmOpenSave::FrmOpenSave(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmOpenSave"));
    DirList = new QListWidget(this);
    DirList->setObjectName(QStringLiteral("DirList"));
    DirList->hide();
    FileList = new QListWidget(this);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->hide();
    LstStudies = new QListWidget(this);
    LstStudies->setObjectName(QStringLiteral("LstStudies"));
    LstStudies->setMinimumSize(560, 300);
    // Qt can then measure one row and take the others to be the same height, which saves time on a
    // long list.
    LstStudies->setUniformItemSizes(true);

    Label1 = MakeLabel(this, "Label1", QStringLiteral("ΟΝΟΜΑΣΙΑ ΑΡΧΕΙΟΥ ΤΗΣ ΜΕΛΕΤΗΣ"));
    Label2 = MakeLabel(this, "Label2", QStringLiteral("PATH (FOLDER) ΑΡΧΕΙΟΥ ΤΗΣ ΜΕΛΕΤΗΣ"));
    Label3 = MakeLabel(this, "Label3", QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ ΑΡΧΕΙΟΥ : "));
    Label4 = MakeLabel(this, "Label4", QStringLiteral("ΩΡΑ ΑΡΧΕΙΟΥ : "));
    LblFileName = NameValueLabel(this, "LblFileName");
    LblFilePath = NameValueLabel(this, "LblFilePath");
    LblFileDate = ValueLabel(this, "LblFileDate");
    LblFileTime = ValueLabel(this, "LblFileTime");
    LblNumber = ValueLabel(this, "LblNumber");
    CmdOpenSave = MakeButton(this, "CmdOpenSave", QStringLiteral("Άνοιγμα"));
    CmdOpenSave->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    CmdOpenSave->setDefault(true);
    CmdClassic = MakeButton(this, "CmdClassic", QStringLiteral(" Λίστα ΑΡΧΕΙΩΝ "));

    auto* details = new QGridLayout;
    details->addWidget(Label1, 0, 0);
    details->addWidget(LblFileName, 1, 0, 1, 2);
    details->addWidget(Label2, 2, 0);
    details->addWidget(LblFilePath, 3, 0, 1, 2);
    details->addWidget(Label3, 4, 0);
    details->addWidget(LblFileDate, 4, 1);
    details->addWidget(Label4, 5, 0);
    details->addWidget(LblFileTime, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LblNumber);
    buttons->addStretch();
    buttons->addWidget(CmdClassic);
    buttons->addWidget(CmdOpenSave);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(LstStudies, 1);
    layout->addLayout(details);
    layout->addLayout(buttons);

    connect(LstStudies, &QListWidget::itemSelectionChanged, this, [this] { LstStudies_Click(); });
    connect(LstStudies, &QListWidget::itemDoubleClicked, this, [this] { CmdOpenSave_Click(); });
    connect(CmdOpenSave, &QPushButton::clicked, this, &FrmOpenSave::CmdOpenSave_Click);
    connect(CmdClassic, &QPushButton::clicked, this, &FrmOpenSave::CmdClassic_Click);

    Form_Load();
}

void FrmOpenSave::Form_Load()
{
    Folder = StudyRootForShowing();
    DirList->clear();
    DirList->addItem(Folder);
    names_ = ListStudyFiles(Folder, Study.FilePattern);
    FileList->clear();
    FileList->addItems(names_);

    // The list shows the records just built from the folder, never an index
    // of an earlier showing that could not be replaced.
    QString error;
    // A false return does not end the loading: the user is warned, and the list below is still
    // filled from records_.
    if (!MakeCurrentStudiesFile(Folder, names_, Study.IsSummer, Study.IsWinter, StudyIndexPath(), &records_,
                                &error)) {
        DoubleBeep();
        platform::ShowMessageBox(
            MessageText({QStringLiteral("... ΔΕΝ ήταν δυνατή η εγγραφή του Ευρετηρίου των Μελετών ..."),
                         StudyIndexPath(), QStringLiteral("Αιτία : ") + error,
                         QStringLiteral("... Οι Τίτλοι διαβάστηκαν τώρα από τα Αρχεία των Μελετών ...")}),
            platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("...! ΠΡΟΣΟΧΗ !.."));
    }
    LstStudies->clear();
    // Rows are added in the order of the records and left unsorted, because the row number later
    // serves as the index.
    for (const StudyListRecord& record : std::as_const(records_)) {
        auto* item = new QListWidgetItem(record.Title, LstStudies);
        item->setToolTip(record.Title);
    }
    LblNumber->setText(FormatNumber(static_cast<double>(names_.size()), QStringLiteral("##,###")));
    SetListHorizontalExtent(*LstStudies);
    adjustSize();
    CenterForm(*this);
}

void FrmOpenSave::Form_Activate()
{
    // The dialog starts with no study chosen, so the open button and Enter do nothing until a row
    // is picked.
    LstStudies->setCurrentRow(-1);
    LstStudies->clearSelection();
    LblFilePath->setText(AddBackslash(Folder));
    LblFileName->clear();
    LblFileDate->clear();
    LblFileTime->clear();
}

// Goes by the selection and not by currentRow, since a list can have a current row that is not
// selected. The result is -1 when nothing is selected.
int FrmOpenSave::SelectedRow() const
{
    const QList<QListWidgetItem*> selected = LstStudies->selectedItems();
    return selected.isEmpty() ? -1 : LstStudies->row(selected.front());
}

void FrmOpenSave::LstStudies_Click()
{
    const int row = SelectedRow();
    // This slot also runs when the selection is cleared; the row is then -1 and the details stay
    // as they were.
    if (row < 0 || row >= names_.size())
        return;
    const StudyListRecord& record = records_[row];
    setWindowTitle(LstStudies->item(row)->text());
    LblFilePath->setText(Folder);
    LblFileName->setText(names_[row]);
    LblFileDate->setText(QStringLiteral(" < ") + record.Date + QStringLiteral(" > "));
    LblFileTime->setText(QStringLiteral(" < ") + record.Time + QStringLiteral(" > "));
}

void FrmOpenSave::CmdOpenSave_Click()
{
    const int row = SelectedRow();
    // Nothing happens while Study.Busy is nonzero. The row test covers Enter on the default button
    // with no study chosen.
    if (Study.Busy != 0 || row < 0 || row >= names_.size())
        return;
    // The study is read by the open road, into a copy of the state, and
    // taken over only when it was read whole.
    Study.FileName = AddBackslash(Folder) + names_[row];
    accept();
}

void FrmOpenSave::CmdClassic_Click()
{
    SwitchRequested = true;
    // done bypasses the override of reject, so Study.FileName keeps its value and the flag tells
    // the caller what was asked.
    done(QDialog::Rejected);
}

// QDialog sends both Esc and the close box here, so either one leaves kEscapePath as the file
// name.
void FrmOpenSave::reject()
{
    Study.FileName = kEscapePath;
    QDialog::reject();
}

void FrmOpenSave::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A later show event must not clear the study the user has chosen since the first one.
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void FrmOpenSave::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    platform::DrawSunkenEdge(*this);
}

void FrmOpenSave::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The edge drawn in paintEvent moves with the border, so the whole window is repainted and not
    // just the part newly exposed.
    update();
}
