/*
 * Keeps a drive box, a folder list, a file list and a name box in step, and turns the name in the
 * box into a full study path. Folder moves go through SetDirPath, which sets dirPath_ and
 * refreshes the other controls by way of DirList_Change; a click on a file just fills the name
 * box, whose change signal then looks up the title. The global Study carries the mode, the file
 * pattern and the result, so its mode has to be set before the dialog is built. Form_Load runs
 * from the constructor, Form_Activate on the first show.
 */
#include "files/FrmFileOS.h"

#include "files/DialogControls.h"
#include "files/StudyFileDialogs.h"
#include "files/StudyIndex.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "shell/Files.h"
#include "shell/StudyFiles.h"
#include "shell/StudyState.h"
#include "shell/StudyTitleFile.h"
#include "shell/WindowServices.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>

namespace {

// A folder path without its trailing "/" (the root keeps it).
QString WithoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

FrmFileOS::FrmFileOS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFileOS"));
    Frame3D1 = new QFrame(this);
    Frame3D1->setObjectName(QStringLiteral("Frame3D1"));
    Frame3D1->setFrameShape(QFrame::StyledPanel);

    DrvList = new QComboBox(Frame3D1);
    DrvList->setObjectName(QStringLiteral("DrvList"));
    DirList = new QListWidget(Frame3D1);
    DirList->setObjectName(QStringLiteral("DirList"));
    FilList = new QListWidget(Frame3D1);
    FilList->setObjectName(QStringLiteral("FilList"));
    TxtFileName = new QLineEdit(Frame3D1);
    TxtFileName->setObjectName(QStringLiteral("TxtFileName"));
    TxtFileName->setMaxLength(255);
    LblPathName = NameValueLabel(Frame3D1, "LblPathName");
    LblThema = ValueLabel(Frame3D1, "LblThema");
    LblThema->setWordWrap(true);
    Label1 = MakeLabel(Frame3D1, "Label1", QStringLiteral("ΘΕΜΑ-ΤΙΤΛΟΣ ΤΗΣ ΜΕΛΕΤΗΣ"));
    Label2 = MakeLabel(Frame3D1, "Label2", QStringLiteral("Αρχεία :"));
    Label3 = MakeLabel(Frame3D1, "Label3", QStringLiteral("< Τρέχων > Κατάλογος Αρχείων :"));
    Label4 = MakeLabel(Frame3D1, "Label4", QStringLiteral("Δίσκοι :"));
    Label5 = MakeLabel(Frame3D1, "Label5", QStringLiteral("Προέκταση Αρχείων :"));
    Label6 = MakeLabel(Frame3D1, "Label6", QStringLiteral("Προηγούμενος Κατάλογος"));
    CmdPrePath = MakeButton(Frame3D1, "CmdPrePath", QString());
    CmdPrePath->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    Cmd_DefaultPath = MakeButton(Frame3D1, "Cmd_DefaultPath", QString());
    Cmd_DefaultPath->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    CmdClassic = MakeButton(Frame3D1, "CmdClassic", QStringLiteral(" Λίστα ΤΙΤΛΩΝ ΜΕΛΕΤΩΝ "));
    CmdOK = MakeButton(Frame3D1, "CmdOK", QStringLiteral("OK"));
    CmdOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CmdOK->setDefault(true);   // Enter in the name box accepts the name
    CmdExit = MakeButton(Frame3D1, "CmdExit", QStringLiteral("Άκυρο"));
    CmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    auto* grid = new QGridLayout(Frame3D1);
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(TxtFileName, 1, 0);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(FilList, 3, 0, 4, 1);
    grid->addWidget(Label3, 0, 1, 1, 2);
    grid->addWidget(LblPathName, 1, 1, 1, 2);
    grid->addWidget(DirList, 2, 1, 2, 2);
    grid->addWidget(CmdPrePath, 4, 1);
    grid->addWidget(Label6, 4, 2);
    grid->addWidget(Label4, 5, 1);
    grid->addWidget(Cmd_DefaultPath, 5, 2, Qt::AlignRight);
    grid->addWidget(DrvList, 6, 1, 1, 2);
    grid->addWidget(Label1, 7, 0, 1, 3);
    grid->addWidget(LblThema, 8, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CmdClassic);
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdExit);
    grid->addLayout(buttons, 9, 0, 1, 3);
    grid->setColumnMinimumWidth(0, 260);
    grid->setColumnMinimumWidth(1, 260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(Frame3D1);

    for (QWidget* w : {static_cast<QWidget*>(TxtFileName), static_cast<QWidget*>(FilList),
                       static_cast<QWidget*>(DirList), static_cast<QWidget*>(DrvList)})
        w->installEventFilter(this);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so SetDrive
    // can move the box without starting DrvList_Change again.
    connect(DrvList, &QComboBox::activated, this, [this] { DrvList_Change(); });
    connect(DirList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // filePath makes a new string before SetDirPath clears the list and deletes the item, so
        // the item must not be used after this call.
        SetDirPath(QDir(dirPath_).filePath(item->text()));
    });
    connect(FilList, &QListWidget::itemSelectionChanged, this, [this] { FilList_Click(); });
    connect(FilList, &QListWidget::itemDoubleClicked, this, [this] { CmdOK_Click(); });
    connect(TxtFileName, &QLineEdit::textChanged, this, [this] { TxtFileName_Change(); });
    // Pasted or dropped text keeps only what the key filter lets in.
    connect(TxtFileName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText does not emit textEdited, so writing the filtered text back cannot loop.
        const QString kept = FilterFileNameText(text);
        if (kept != text)
            TxtFileName->setText(kept);
    });
    connect(CmdPrePath, &QPushButton::clicked, this, &FrmFileOS::CmdPrePath_Click);
    connect(Cmd_DefaultPath, &QPushButton::clicked, this, &FrmFileOS::Cmd_DefaultPath_Click);
    connect(CmdClassic, &QPushButton::clicked, this, &FrmFileOS::CmdClassic_Click);
    connect(CmdOK, &QPushButton::clicked, this, &FrmFileOS::CmdOK_Click);
    connect(CmdExit, &QPushButton::clicked, this, &FrmFileOS::CmdExit_Click);

    Form_Load();
}

bool FrmFileOS::SaveMode() const { return Study.DataNotSaved != 0; }

// Keeps the volumes that are ready and are either the root or backed by a device under /dev/, with
// each mount point listed once.
QStringList FrmFileOS::Drives()
{
    QStringList drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        if (root != QLatin1String("/") && !volume.device().startsWith("/dev/"))
            continue;   // kernel and memory file systems hold no studies
        if (!drives.contains(root))
            drives << root;
    }
    std::sort(drives.begin(), drives.end(), [](const QString& a, const QString& b) {
        if ((a == QLatin1String("/")) != (b == QLatin1String("/")))
            return a == QLatin1String("/");
        return a < b;
    });
    // The root is added even when the system does not report it, so the fallback of DriveOf is in
    // the list too.
    if (drives.isEmpty() || drives.front() != QLatin1String("/"))
        drives.prepend(QStringLiteral("/"));
    return drives;
}

// Picks the longest mount point that contains the path, since mounts nest. With drives "/" and
// "/mnt/usb", the path "/mnt/usb/air" matches both and the longer one wins; "/mnt/usb2" matches
// just "/", because the prefix compared ends in a separator.
QString FrmFileOS::DriveOf(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString best = QStringLiteral("/");
    for (const QString& drive : Drives()) {
        const QString prefix = AddBackslash(drive);
        if ((clean == drive || AddBackslash(clean).startsWith(prefix)) && drive.size() > best.size())
            best = drive;
    }
    return best;
}

void FrmFileOS::SetDrive(const QString& root)
{
    const int index = DrvList->findText(root);
    if (index >= 0)
        DrvList->setCurrentIndex(index);
}

bool FrmFileOS::SetDirPath(const QString& path)
{
    const QFileInfo info(path);
    // On a folder the execute right is the right to enter it. The test comes before any member or
    // list is touched, so a refusal changes nothing.
    if (path.isEmpty() || !info.isDir() || !info.isExecutable())
        return false;
    const QDir dir(info.absoluteFilePath());
    // The stored path is absolute and has no trailing slash; CmdPrePath_Click cuts at the last "/"
    // and depends on that.
    dirPath_ = WithoutTrailingSlash(QDir::cleanPath(dir.absolutePath()));
    DirList->clear();
    DirList->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    SetDrive(DriveOf(dirPath_));
    DirList_Change();
    return true;
}

void FrmFileOS::FillFileList()
{
    FilList->clear();
    for (const QString& name : ListStudyFiles(dirPath_, Study.FilePattern)) {
        auto* item = new QListWidgetItem(name, FilList);
        item->setToolTip(name);
    }
}

void FrmFileOS::Form_Load()
{
    StudyState& s = Study;
    root_ = StudyRootForShowing();
    // The pattern has to be set before SetDirPath, which fills the file list by it. With neither
    // season set, the earlier pattern stays.
    if (s.IsSummer != 0)
        s.FilePattern = QStringLiteral("*.AIR");
    else if (s.IsWinter != 0)
        s.FilePattern = QStringLiteral("*.WIR");
    DrvList->clear();
    DrvList->addItems(Drives());
    lastTitle_ = s.StudyTitle;

    // SetDirPath writes to the name box through DirList_Change; while this flag is set,
    // TxtFileName_Change returns at once and reads no title file.
    s.FormLoading = -1;
    SetDirPath(root_);
    s.FormLoading = 0;
    if (SaveMode()) {
        setWindowTitle(QStringLiteral("Δημιουργία Αρχείου"));
        s.StudyName = BareStudyName(s.FileName, s.StudyName);
        TxtFileName->setText(s.StudyName);
        Label5->setText(QStringLiteral("Όνομα Αρχείου :"));
    }
    LblPathName->setText(dirPath_);
    LblThema->setText(s.StudyTitle);
    adjustSize();
    CenterForm(*this);
}

// Sets the starting state once the window shows. In open mode it empties the name box of the
// pattern that DirList_Change wrote during loading, and the loading flag keeps these writes from
// starting a title lookup.
void FrmFileOS::Form_Activate()
{
    StudyState& s = Study;
    s.FormLoading = -1;
    if (SaveMode())
        LblThema->setText(s.StudyTitle.trimmed());
    if (s.IsSummer != 0)
        s.FilePattern = QStringLiteral("*.AIR");
    if (s.IsWinter != 0)
        s.FilePattern = QStringLiteral("*.WIR");
    FillFileList();
    TxtFileName->setFocus();
    LblThema->setText(s.StudyTitle);
    if (SaveMode())
        TxtFileName->setText(s.StudyName);
    else
        TxtFileName->clear();
    s.FormLoading = 0;
}

void FrmFileOS::DrvList_Change()
{
    if (!SaveMode()) {
        TxtFileName->setText(Study.FilePattern);
        LblThema->clear();
    }
    const QString drive = DrvList->currentText();
    if (DriveOf(dirPath_) != drive && !SetDirPath(drive))
        SetDrive(DriveOf(dirPath_));   // an unreadable drive: back to the folder's own
}

void FrmFileOS::DirList_Change()
{
    StudyState& s = Study;
    if (!SaveMode()) {
        // The box is written before the label is cleared, because its change signal runs
        // TxtFileName_Change at once and that may write a title into the label.
        TxtFileName->setText(s.FilePattern);
        LblThema->clear();
    } else {
        s.StudyName = BareStudyName(s.FileName, s.StudyName);
        TxtFileName->setText(s.StudyName);
        LblThema->setText(s.StudyTitle.trimmed());
    }
    LblPathName->setText(dirPath_);
    FillFileList();
}

// Fills the name box, whose change signal does the title lookup. When the selection is merely
// cleared, the box keeps its text.
void FrmFileOS::FilList_Click()
{
    const QList<QListWidgetItem*> selected = FilList->selectedItems();
    if (!selected.isEmpty())
        TxtFileName->setText(selected.front()->text().trimmed());
}

// Refreshes the title as the name changes: in open mode from the title file that goes with the
// name, in save mode from the current study. Text without a dot is left alone, so typing
// "house.AIR" starts no lookup before the dot.
void FrmFileOS::TxtFileName_Change()
{
    const StudyState& s = Study;
    if (s.FormLoading != 0)
        return;
    const QString text = TxtFileName->text();
    if (!text.contains(u'.'))
        return;
    if (!SaveMode()) {
        if (!IsSafeStudyFileName(text))
            return;
        const QString path = WithStudyExtension(AddBackslash(LblPathName->text()) + text, s.FilePattern);
        const QString titlePath = StudyTitleFilePath(path, s.IsSummer, s.IsWinter);
        const StudyTitleContents contents = ReadStudyTitleFile(titlePath);
        // After a failed read the last known title stays; at first that is the title of the
        // current study.
        if (contents.status != StudyTitleContents::Status::Failed)
            lastTitle_ = contents.title;
        LblThema->setText(lastTitle_.trimmed());
    } else if (!text.contains(u'*')) {
        // With the focus in the file list and not in the name box, the change came from picking a
        // file, and the label is left alone.
        if (s.NameBoxHasFocus == 0 && s.FileListHasFocus == -1)
            return;
        LblThema->setText(s.StudyTitle.trimmed());
    }
}

void FrmFileOS::CmdPrePath_Click()
{
    // Cuts the path at its last slash: "/home/air" gives "/home", while "/home" has its slash at 0
    // and gives "/". The root leads to itself, and an empty path has no slash and stops here.
    const qsizetype slash = dirPath_.lastIndexOf(u'/');
    if (slash < 0)
        return;
    SetDirPath(slash == 0 ? QStringLiteral("/") : dirPath_.left(slash));
}

void FrmFileOS::Cmd_DefaultPath_Click()
{
    const QString folder = StudyRootForShowing() + QStringLiteral("AIR/");
    SetDirPath(folder);   // a default folder that does not exist leaves the lists
}

void FrmFileOS::CmdClassic_Click()
{
    if (SaveMode()) {
        TxtFileName->setFocus();
        return;
    }
    // done is called instead of reject, whose override would put kEscapePath in Study.FileName.
    // The caller knows this exit from a cancel by the flag.
    SwitchRequested = true;
    done(QDialog::Rejected);
}

void FrmFileOS::CmdOK_Click()
{
    StudyState& s = Study;
    const QString name = TxtFileName->text();
    // In open mode a folder move leaves the bare pattern in the box, so the pattern counts as no
    // name, in either letter case.
    if (name.trimmed().isEmpty() || name.toUpper() == s.FilePattern.toUpper()) {
        TxtFileName->setFocus();
        return;
    }
    const QString refusal = FileNameRefusal(name, s.FileDialogOpenMode == 0);
    if (!refusal.isEmpty()) {
        platform::ShowMessageBox(QStringLiteral("... Το Όνομα Αρχείου δεν είναι αποδεκτό ...") + QChar(13) + refusal,
                                 platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                                 QStringLiteral("...! ΠΡΟΣΟΧΗ !.."));
        TxtFileName->setFocus();
        return;
    }
    // The path the save or the open will use, extension included, so the
    // overwrite question is asked of the very files that will be written,
    // whether the lists show them or not: the study and its title file, a
    // title file left alone without its study as well.
    const QString path = WithStudyExtension(AddBackslash(LblPathName->text()) + name, s.FilePattern);
    s.FileName = path;
    const auto anythingAt = [](const QString& file) {
        // exists follows a link and is false when the target is gone; isSymLink still finds such a
        // link, so the question is asked for it too.
        const QFileInfo info(file);
        return !file.isEmpty() && (info.exists() || info.isSymLink());
    };
    if (s.FileDialogOpenMode == 0
        && (anythingAt(path) || anythingAt(StudyTitleFilePath(path, s.IsSummer, s.IsWinter)))) {
        ConfirmOverwrite();
        // The answer comes back in Study.ErrorCode, where -1 keeps the dialog open. It is set back
        // to 0 so that it does not outlast this question.
        if (s.ErrorCode == -1) {
            s.ErrorCode = 0;
            if (SaveMode())
                s.StudyName = BareStudyName(path, s.StudyName);
            else
                TxtFileName->setFocus();
            return;
        }
    }
    s.FileDialogOpenMode = 0;
    accept();
}

void FrmFileOS::CmdExit_Click() { reject(); }

// QDialog sends Esc and the close box here as well, so they leave the same result as the cancel
// button.
void FrmFileOS::reject()
{
    Study.FileName = kEscapePath;
    Study.FileDialogOpenMode = 0;
    QDialog::reject();
}

// A flag is -1 for the control with the focus and 0 for the others. TxtFileName_Change uses the
// first two to tell typing from picking a file.
void FrmFileOS::SetFocusFlags(QObject* focused)
{
    StudyState& s = Study;
    s.NameBoxHasFocus = focused == TxtFileName ? -1 : 0;
    s.FileListHasFocus = focused == FilList ? -1 : 0;
    s.FolderListHasFocus = focused == DirList ? -1 : 0;
    s.DriveListHasFocus = focused == DrvList ? -1 : 0;
}

bool FrmFileOS::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        SetFocusFlags(watched);
        if (watched == TxtFileName)
            TxtFileName->selectAll();
    } else if (watched == TxtFileName && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys without text, such as the arrows, and the editing keys must get through, or the box
        // could not be worked. A paste passes too and is cleaned by the textEdited slot.
        const QString text = key->text();
        // Esc reaches the dialog and cancels it, as from any other control.
        const bool editing = text.isEmpty() || text == QLatin1String("\b") || text == QLatin1String("\r") ||
                             key->key() == Qt::Key_Escape || key->matches(QKeySequence::Paste) ||
                             key->modifiers() & Qt::ControlModifier;
        if (!editing && FilterFileNameText(text) != text)
            return true;   // swallowed
    }
    return QDialog::eventFilter(watched, event);
}

void FrmFileOS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events can come again, for instance after the dialog was hidden, and must not wipe a
    // name typed since.
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void FrmFileOS::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    platform::DrawSunkenEdge(*this);
}

void FrmFileOS::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The sunken edge follows the window border, so the whole window is repainted; otherwise the
    // old edge could remain inside an enlarged window.
    update();
}
