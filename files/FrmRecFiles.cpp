/*
 * Shows the recent studies, one row for each understood line of the list file and in the same
 * order, so a row number also names an entry of the file. The pick and the removal take the row
 * from the box but read the file again before they use it. The pick first settles unsaved work,
 * then leaves path and season in Study and accepts the dialog. The removal asks first, rewrites
 * the file and fills the box again, which keeps rows and entries in step. Study.Answer carries the
 * reply of both questions and is cleared after a cancel and after the removal question.
 */
#include "files/FrmRecFiles.h"

#include "files/RecentFiles.h"
#include "platform/Beep.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "shell/Files.h"
#include "shell/Messages.h"
#include "shell/StudyState.h"
#include "shell/WindowServices.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

FrmRecFiles::FrmRecFiles(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRecFiles"));
    setWindowTitle(QStringLiteral("Πρόσφατα Αρχεία"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    List1->setMinimumSize(640, 260);
    CmdRecall = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
    CmdRecall->setObjectName(QStringLiteral("CmdRecall"));
    CmdCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(32, 32));
    Image1->setToolTip(QStringLiteral("Διπλό κλικ: διαγραφή από τη λίστα"));
    // A QLabel has no signal for a double click, so the dialog watches the picture's events itself
    // in eventFilter.
    Image1->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Image1);
    buttons->addStretch();
    buttons->addWidget(CmdRecall);
    buttons->addWidget(CmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(List1);
    layout->addLayout(buttons);

    connect(CmdRecall, &QPushButton::clicked, this, &FrmRecFiles::CmdRecall_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmRecFiles::CmdCancel_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { CmdRecall_Click(); });
    // Comes last because it fills List1 and sizes the window, which needs the widgets and their
    // layout in place.
    Form_Load();
}

void FrmRecFiles::Form_Load()
{
    ProgramFolderPath();
    // A missing list file gives an empty box and no reason, so the message appears only for a file
    // that is there but cannot be read.
    const QString unread = FillList(false);
    if (!unread.isEmpty())
        ShowUnreadList(unread);
    SetListTabWidth(*List1);
    adjustSize();
    CenterForm(*this);
}

void FrmRecFiles::CmdRecall_Click()
{
    StudyState& s = Study;
    // The selection is asked for, not the current row, since a Qt list can have a current item
    // that is not selected. With nothing selected the row is -1 and the click does nothing.
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    const int row = selected.isEmpty() ? -1 : List1->row(selected.front());
    if (row < 0)
        return;
    if (s.DataNotSaved == -1) {
        // The unsaved-data flag alone does not bring up the question: the temporary walls file
        // must also hold something. Its size is halved and rounded, halves to the even number: 1
        // byte gives 0.5 and so 0, 3 bytes give 1.5 and so 2. A missing file has size 0.
        const QString walls = ProgramFolderPath() + QStringLiteral("WALLS.TMP");
        const double halves = static_cast<double>(QFileInfo(walls).size()) / 2.0;
        if (std::nearbyint(halves) != 0) {   // halves to even, as the count is taken
            AskSaveUnsavedData();
            if (s.Answer == QLatin1String("CANCEL")) {
                // The answer is cleared so that a later question does not find the old one. The
                // dialog stays open with Study.FileName unchanged.
                s.Answer.clear();
                return;
            }
        } else {
            // Nothing worth saving was found, so the flag is dropped together with its file and
            // the pick goes on without a question.
            s.DataNotSaved = 0;
            QFile::remove(walls);
        }
    }
    const QStringList entries = ReadRecentFiles();
    if (row < entries.size()) {
        const QString& entry = entries[row];
        if (!RecentEntryUsable(entry)) {
            platform::ShowMessageBox(
                MessageText({QStringLiteral("... Το Αρχείο δεν βρέθηκε ή δεν είναι Μελέτη Φορτίων ..."), entry}),
                platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("...! ΠΡΟΣΟΧΗ !.."));
            return;
        }
        // Set only after the entry has passed the check, so a refused entry leaves the current
        // file as it was.
        s.FileName = entry;
        // RecentEntryUsable lets through just these two extensions, so one branch is taken here.
        // Both flags are written each time, which keeps the two seasons from being set together.
        const QString extension = entry.right(4).toUpper();
        if (extension == QLatin1String(".KVK")) {
            s.IsSummer = 1;
            s.IsWinter = 0;
        } else if (extension == QLatin1String(".XVK")) {
            s.IsSummer = 0;
            s.IsWinter = 1;
        }
    }
    accept();
}

void FrmRecFiles::CmdCancel_Click() { reject(); }

void FrmRecFiles::DeleteCurrentFile()
{
    StudyState& s = Study;
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    const int row = selected.isEmpty() ? -1 : List1->row(selected.front());
    if (row < 0)
        return;
    const QStringList entries = ReadRecentFiles();
    // The name serves only the question. If the file has become shorter since the box was filled,
    // it is empty.
    const QString name = row < entries.size() ? FileData(entries[row]).name : QString();
    MessagesRF(1, name);
    // The reply is copied before the shared field is cleared, for the clearing must happen on both
    // Yes and No.
    const bool remove = s.Answer == QLatin1String("YES");
    s.Answer.clear();
    if (!remove)
        return;
    RecentRemovalFailure failure;
    // Rows count from 0 and entries from 1, so row 0 removes entry 1. Lines that are not
    // understood have no row and are not counted there either.
    if (!RemoveRecentEntry(row + 1, RecentFilesPath(), &failure)) {
        if (failure.notRead) {
            ShowUnreadList(failure.cause);
        } else {
            platform::ShowMessageBox(
                MessageText({QStringLiteral("... ΔΕΝ ήταν δυνατή η εγγραφή της Λίστας Πρόσφατων Αρχείων ..."),
                             RecentFilesPath(), QStringLiteral("Αιτία : ") + failure.cause,
                             QStringLiteral("... Η Λίστα έμεινε όπως ήταν ...")}),
                platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("...! ΠΡΟΣΟΧΗ !.."));
        }
        return;
    }
    // Reading the file again renumbers the rows after the gap. Without it the next pick or removal
    // would reach the wrong entry.
    FillList(true);
}

QString FrmRecFiles::FillList(bool afterRemoval)
{
    List1->clear();
    QString error;
    for (const QString& entry : ReadRecentFiles(RecentFilesPath(), &error)) {
        // Giving List1 as the parent appends the item and hands it over to the list, so clear()
        // deletes it.
        auto* item = new QListWidgetItem(RecentListLine(entry, afterRemoval), List1);
        item->setToolTip(item->text());
    }
    return error;
}

void FrmRecFiles::ShowUnreadList(const QString& cause)
{
    platform::ShowMessageBox(
        MessageText({QStringLiteral("... ΔΕΝ ήταν δυνατή η ανάγνωση της Λίστας Πρόσφατων Αρχείων ..."),
                     RecentFilesPath(), QStringLiteral("Αιτία : ") + cause,
                     QStringLiteral("... Η Λίστα έμεινε όπως ήταν, τίποτα δεν διαγράφηκε ...")}),
        platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("...! ΠΡΟΣΟΧΗ !.."));
}

void FrmRecFiles::MessagesRF(int code, const QString& name)
{
    DoubleBeep();
    platform::Beep();
    platform::Beep();
    // Any other code only sounds the beeps and leaves Study.Answer untouched.
    if (code != 1)
        return;
    const QString text = QStringLiteral("ΤΟ ΑΡΧΕΙΟ :") + QChar(13) + name + QChar(13) +
                         QStringLiteral("ΘΑ ΔΙΑΓΡΑΦΕΙ ΑΠΟ ΤΗΝ ΛΙΣΤΑ ΠΡΟΣΦΑΤΩΝ ΑΡΧΕΙΩΝ !!...") + QChar(13) +
                         QStringLiteral("      Θέλετε να συνεχίσω με την Διαγραφή ??       ") + QChar(13);
    const platform::MsgAnswer answer = platform::ShowMessageBox(
        text, platform::MsgButtons::YesNo, platform::MsgIcon::Critical, QStringLiteral("!!  ΠΡΟΣΟΧΗ  !!"), 2);
    // Any reply other than Yes becomes "NO", so an entry is removed only on an explicit Yes.
    Study.Answer = answer == platform::MsgAnswer::Yes ? QStringLiteral("YES") : QStringLiteral("NO");
}

bool FrmRecFiles::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        DeleteCurrentFile();
        // The double click ends here; all other events go on to the base class.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmRecFiles::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Drawn after the base class so that its painting does not cover the edge.
    platform::DrawSunkenEdge(*this);
}

void FrmRecFiles::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The edge follows the window's border, so the whole window is painted again at the new size.
    update();
}
