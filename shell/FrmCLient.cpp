/*
 * Shows the designer list, lets the user reorder, add, correct and delete names, change the list
 * password and choose the designer in force. Form_Load fills the window from the file; deletions,
 * additions, corrections and a new password are written at once through WriteList, while a dragged
 * order or a copied name waits for the next write or for Form_Unload. Cmd_New_Click and
 * Cmd_COR_Click only open the name box and set a mode flag; Cmd_OK_Click completes the mode, or
 * chooses the highlighted name when no mode is on. OpenDesignerList builds the window after the
 * password gate has opened.
 */
#include "shell/FrmCLient.h"

#include "platform/Modal.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "shell/ClientList.h"
#include "shell/FrmCLPass.h"
#include "shell/StudyState.h"
#include "shell/WindowServices.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

const QColor kLockedColour(255, 255, 128);
const QColor kEditColour(128, 255, 128);
const QColor kListColour(255, 255, 192);

const QString kCurrentNameCaption = QStringLiteral("ΤΡΕΧΟΝ ΟΝΟΜΑ ΜΕΛΕΤΗΤΗ");
const QString kNewNameCaption = QStringLiteral("ΔΩΣΕ ΤΟ ΟΝΟΜΑ ΤΟΥ ΝΕΟΥ ΜΕΛΕΤΗΤΗ");
const QString kCorrectCaption = QStringLiteral("ΔΙΟΡΘΩΣΗ ΤΟΥ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ");

// The names list hands its mouse events to the window after the list itself
// has handled them (so the pressed item is already highlighted).
class NamesList : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Plain function members take the place of signals, so this class needs no Q_OBJECT. The
    // positions they pass are those of the list's viewport, as itemAt expects.
    std::function<void(const QPoint&)> onPress;
    std::function<void(const QPoint&, Qt::MouseButtons)> onMove;
    std::function<void(const QPoint&)> onRelease;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QListWidget::mousePressEvent(event);
        if (onPress)
            onPress(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QListWidget::mouseMoveEvent(event);
        if (onMove)
            onMove(event->position().toPoint(), event->buttons());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QListWidget::mouseReleaseEvent(event);
        if (onRelease)
            onRelease(event->position().toPoint());
    }
};

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Base colours the inside of lists and edit boxes, Window the ground of labels, so setting both
// serves either kind of widget. An invalid text colour, passed as {}, leaves the text colours as
// they are.
void Paint(QWidget& widget, const QColor& background, const QColor& text)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    if (text.isValid()) {
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::WindowText, text);
    }
    widget.setPalette(palette);
}

} // namespace

FrmCLient::FrmCLient(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCLient"));
    setWindowTitle(QStringLiteral("ΕΠΙΛΟΓΗ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ"));

    SSFrame2 = new QGroupBox(QStringLiteral(" Όνομα Μελετητή, που ισχύει τώρα "), this);
    SSFrame2->setObjectName(QStringLiteral("SSFrame2"));
    SSPanel1 = new QLabel(SSFrame2);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SSPanel1->setMinimumHeight(24);
    Cmd_Copy = Button(SSFrame2, QStringLiteral("Cmd_Copy"),
                      QStringLiteral(" Αντιγραφή του Ονόματος, στη Λίστα "));
    auto* upper = new QVBoxLayout(SSFrame2);
    upper->addWidget(SSPanel1);
    upper->addWidget(Cmd_Copy, 0, Qt::AlignRight);

    SSFrame1 = new QGroupBox(QStringLiteral(" Αλλαγή Ονόματος Μελετητή "), this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    Label1 = new QLabel(QStringLiteral("Password :"), SSFrame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Txt_Pass = new QLineEdit(SSFrame1);
    Txt_Pass->setObjectName(QStringLiteral("Txt_Pass"));
    Txt_Pass->setMaxLength(kClientPasswordWidth);
    Txt_Pass->setEchoMode(QLineEdit::Password);
    auto* names = new NamesList(SSFrame1);
    Lst_Names = names;
    Lst_Names->setObjectName(QStringLiteral("Lst_Names"));
    Lst_Names->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets move events arrive with no button held, which Lst_Names_MouseMove needs for its
    // tooltip.
    Lst_Names->setMouseTracking(true);
    Lst_Names->setMinimumSize(420, 160);
    Paint(*Lst_Names, kListColour, {});
    Lbl_Client = new QLabel(kCurrentNameCaption, SSFrame1);
    Lbl_Client->setObjectName(QStringLiteral("Lbl_Client"));
    Lbl_Client->setAutoFillBackground(true);
    Paint(*Lbl_Client, QColor(0, 0, 128), QColor(255, 255, 0));
    Txt_Client = new QLineEdit(SSFrame1);
    Txt_Client->setObjectName(QStringLiteral("Txt_Client"));
    Txt_Client->setMaxLength(kClientNameWidth);
    LblNoChars = new QLabel(SSFrame1);
    LblNoChars->setObjectName(QStringLiteral("LblNoChars"));
    Paint(*LblNoChars, palette().color(QPalette::Window), QColor(0, 0, 255));
    Shape1 = new QFrame(SSFrame1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setFrameShadow(QFrame::Sunken);
    Cmd_Del = Button(SSFrame1, QStringLiteral("Cmd_Del"), QStringLiteral("Διαγραφή"));
    Cmd_COR = Button(SSFrame1, QStringLiteral("Cmd_COR"), QStringLiteral("Διόρθωση"));
    Cmd_New = Button(SSFrame1, QStringLiteral("Cmd_New"), QStringLiteral("Νέο Όνομα"));
    Cmd_OK = Button(SSFrame1, QStringLiteral("Cmd_OK"), QStringLiteral("Αποδοχή"));
    Cmd_Exit = Button(SSFrame1, QStringLiteral("Cmd_Exit"), QStringLiteral("Έξοδος"));
    Cmd_Lock = Button(SSFrame1, QStringLiteral("Cmd_Lock"), QStringLiteral(" Αλλαγή Password "));
    // Enter in the list accepts (chooses the highlighted designer); it must
    // never fall on the first button of the row, the deletion.
    Cmd_OK->setDefault(true);

    auto* lower = new QGridLayout(SSFrame1);
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(Label1);
    passRow->addWidget(Txt_Pass);
    passRow->addStretch();
    passRow->addWidget(Cmd_Lock);
    lower->addLayout(passRow, 0, 0, 1, 2);
    lower->addWidget(Lst_Names, 1, 0, 1, 2);
    lower->addWidget(Lbl_Client, 2, 0);
    lower->addWidget(LblNoChars, 2, 1, Qt::AlignRight);
    lower->addWidget(Txt_Client, 3, 0, 1, 2);
    lower->addWidget(Shape1, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {Cmd_Del, Cmd_COR, Cmd_New, Cmd_OK, Cmd_Exit})
        buttons->addWidget(button);
    lower->addLayout(buttons, 5, 0, 1, 2);
    // Tab follows the rows: the password box, its button, then the list.
    setTabOrder(Txt_Pass, Cmd_Lock);
    setTabOrder(Cmd_Lock, Lst_Names);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(SSFrame2);
    layout->addWidget(SSFrame1);

    names->onPress = [this](const QPoint& pos) { Lst_Names_MouseDown(pos); };
    names->onMove = [this](const QPoint& pos, Qt::MouseButtons b) { Lst_Names_MouseMove(pos, b); };
    names->onRelease = [this](const QPoint& pos) { Lst_Names_MouseUp(pos); };
    // Both signals are needed: currentRowChanged also covers the keyboard and changes made by
    // code, while itemClicked covers a click on the row that is already current, where no change
    // is signalled.
    connect(Lst_Names, &QListWidget::currentRowChanged, this, &FrmCLient::Lst_Names_Click);
    connect(Lst_Names, &QListWidget::itemClicked, this, &FrmCLient::Lst_Names_Click);
    connect(Txt_Client, &QLineEdit::textChanged, this, &FrmCLient::Txt_Client_Change);
    connect(Cmd_Copy, &QPushButton::clicked, this, &FrmCLient::Cmd_Copy_Click);
    connect(Cmd_New, &QPushButton::clicked, this, &FrmCLient::Cmd_New_Click);
    connect(Cmd_COR, &QPushButton::clicked, this, &FrmCLient::Cmd_COR_Click);
    connect(Cmd_Del, &QPushButton::clicked, this, &FrmCLient::Cmd_Del_Click);
    connect(Cmd_OK, &QPushButton::clicked, this, &FrmCLient::Cmd_OK_Click);
    connect(Cmd_Lock, &QPushButton::clicked, this, &FrmCLient::Cmd_Lock_Click);
    connect(Cmd_Exit, &QPushButton::clicked, this, &FrmCLient::Cmd_Exit_Click);
    for (QObject* watched : {static_cast<QObject*>(Txt_Client), static_cast<QObject*>(Txt_Pass),
                             static_cast<QObject*>(SSFrame1), static_cast<QObject*>(SSFrame2)})
        watched->installEventFilter(this);

    // Runs after the connections, so that highlighting a row in it already fills the name box and
    // the character count.
    Form_Load();
}

void FrmCLient::Form_Load()
{
    // A designer chosen in this run goes before the default name of the settings.
    if (!Study.SelectedDesigner.isEmpty())
        Study.DesignerName = Study.SelectedDesigner;
    else
        Study.DesignerName = platform::SettingValue(kDefaultDesignerNameSetting).toString();
    SSPanel1->setText(Study.DesignerName.trimmed());
    SetNameBoxLocked(true);
    LblNoChars->hide();

    const QString path = ClientListPath();
    // Both early returns leave loaded_ false, so Form_Unload writes nothing over the file and
    // OpenDesignerList does not show the window.
    if (!QFile::exists(path))
        return;
    ClientList list;
    if (!ReadClientList(path, list)) {
        Messages_CL(9);
        return;
    }
    loaded_ = true;
    // Keeps what the file holds now; WriteList renews it after each successful write, and
    // Form_Unload compares against it.
    onFile_ = list;
    // The password box starts empty: the window never shows the password.
    StoredPassword = list.passwordField;
    // Row 0 is highlighted when the designer is not in the list. The loop does not stop at a
    // match, so of two equal names the later one is highlighted.
    int position = 0;
    const QString designer = Study.DesignerName.trimmed();
    for (int i = 0; i < list.names.size(); ++i) {
        Lst_Names->addItem(list.names[i]);
        if (list.names[i] == designer)
            position = i;
    }
    if (Lst_Names->count() > 0)
        Lst_Names->setCurrentRow(position);
    SetListHorizontalExtent(*Lst_Names);
    // Called directly as well, because an empty list changes no text and the count would otherwise
    // have no caption.
    Txt_Client_Change();

    adjustSize();
    CenterForm(*this);
}

void FrmCLient::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The focus goes to the list on the first showing only; a later show event leaves it where the
    // user put it.
    if (!activated_) {   // Form_Activate
        activated_ = true;
        Lst_Names->setFocus();
    }
}

void FrmCLient::done(int result)
{
    // Saves while the list widget still holds its items; accept() and reject() both come through
    // here.
    Form_Unload();
    QDialog::done(result);
}

// The canonical write: the list in its order, with the list's password,
// when it is not what the file already holds.
void FrmCLient::Form_Unload()
{
    // unloaded_ lets the write run once even if done() is called again.
    if (unloaded_ || !loaded_)
        return;
    unloaded_ = true;
    const QStringList names = ListNames();
    // Catches what was changed in the widget alone: with A, B, C on file and B dragged to the top,
    // the names differ as B, A, C and are written; an unchanged list leaves the file untouched.
    if (names != onFile_.names || StoredPassword != onFile_.passwordField)
        WriteList(names, StoredPassword);
}

QStringList FrmCLient::ListNames() const
{
    QStringList names;
    for (int i = 0; i < Lst_Names->count(); ++i)
        names.append(Lst_Names->item(i)->text());
    return names;
}

// Writes the whole list, not one record. Callers pass a changed copy and alter the widget or
// StoredPassword only after true, so a failed write leaves the window showing what it showed
// before. onFile_ also stays old then, so differences are still seen at the close.
bool FrmCLient::WriteList(const QStringList& names, const QByteArray& passwordField)
{
    if (WriteClientList(ClientListPath(), {names, passwordField})) {
        onFile_ = {names, passwordField};
        return true;
    }
    Messages_CL(8);
    return false;
}

bool FrmCLient::RoomForAnotherName()
{
    // Asked before a name is added, so the list can reach kMaxClientRecords names but not pass it;
    // at the limit the user gets a message and the caller stops.
    if (Lst_Names->count() < kMaxClientRecords)
        return true;
    Messages_CL(10);
    return false;
}

void FrmCLient::SetNameBoxLocked(bool locked)
{
    // The read-only state is more than looks: Cmd_OK_Click reads it to tell an edit under way from
    // a plain choice.
    Txt_Client->setReadOnly(locked);
    Paint(*Txt_Client, locked ? kLockedColour : kEditColour, {});
}

void FrmCLient::Lst_Names_Click()
{
    if (QListWidgetItem* item = Lst_Names->currentItem())
        Txt_Client->setText(item->text());
}

void FrmCLient::Txt_Client_Change()
{
    LblNoChars->setText(QStringLiteral("< %1 > Χαρακτήρες").arg(Txt_Client->text().size()));
}

void FrmCLient::Txt_Client_GotFocus()
{
    // Disables the button of the mode that is on. Cmd_New_Click and Cmd_COR_Click set their flag
    // after moving the focus, so this takes effect when the box next gains the focus, not on that
    // first move.
    if (CorrectMode == -1)
        Cmd_COR->setEnabled(false);
    else if (DeleteDone == -1)
        Cmd_Del->setEnabled(false);
    else if (NewMode == -1)
        Cmd_New->setEnabled(false);
}

void FrmCLient::Form_DblClick()
{
    // isHidden tells whether the label itself was hidden; isVisible would also be false while the
    // window is not on screen.
    LblNoChars->setVisible(LblNoChars->isHidden());
}

void FrmCLient::mouseDoubleClickEvent(QMouseEvent* event)
{
    QDialog::mouseDoubleClickEvent(event);
    Form_DblClick();
}

bool FrmCLient::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == SSFrame1 || watched == SSFrame2)
        && event->type() == QEvent::MouseButtonDblClick) {
        Form_DblClick();
        // Stops the event here; passed on to the dialog, it would reach mouseDoubleClickEvent and
        // toggle the count straight back.
        return true;
    }
    if (watched == Txt_Client && event->type() == QEvent::FocusIn)
        Txt_Client_GotFocus();
    // Enter in a text box presses no button.
    if ((watched == Txt_Client || watched == Txt_Pass) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmCLient::Lst_Names_MouseMove(const QPoint& pos, Qt::MouseButtons buttons)
{
    // While a button is held the user may be dragging a name, so the tooltip is left alone.
    if (buttons != Qt::NoButton)
        return;
    const QListWidgetItem* item = Lst_Names->itemAt(pos);
    Lst_Names->setToolTip(item ? item->text() : QString());
}

void FrmCLient::Lst_Names_MouseDown(const QPoint& pos)
{
    const QListWidgetItem* item = Lst_Names->itemAt(pos);
    // A press on the empty part of the list stores -1, which makes the release do nothing.
    DragFrom = static_cast<int16_t>(item ? Lst_Names->row(item) : -1);
    DragText = item ? item->text() : QString();
}

void FrmCLient::Lst_Names_MouseUp(const QPoint& pos)
{
    const QListWidgetItem* item = Lst_Names->itemAt(pos);
    // A release below the last name or outside the list falls back on the current row.
    DragTo = static_cast<int16_t>(item ? Lst_Names->row(item) : Lst_Names->currentRow());
    if (DragFrom < 0 || DragTo < 0)
        return;
    if (DragTo != DragFrom) {
        // DragTo is the row the name has in the finished list, so it needs no correction for the
        // removal: in A, B, C, D, dragging row 0 to row 2 leaves B, C, D and then gives B, C, A,
        // D. takeItem hands over the item, hence the delete.
        delete Lst_Names->takeItem(DragFrom);
        Lst_Names->insertItem(DragTo, DragText);
    }
    // Removing the item may have moved the highlight; this returns it, and with it the name box,
    // to the dragged name.
    Lst_Names->setCurrentRow(DragTo);
}

void FrmCLient::Cmd_Copy_Click()
{
    if (!RoomForAnotherName())
        return;
    // Changes the widget only; the file receives the name with the next write, at the latest when
    // the window closes.
    Lst_Names->addItem(SSPanel1->text().trimmed());
}

void FrmCLient::Cmd_New_Click()
{
    Cmd_Del->setEnabled(false);
    Cmd_COR->setEnabled(false);
    SetNameBoxLocked(false);
    Txt_Client->clear();
    Lbl_Client->setText(kNewNameCaption);
    Txt_Client->setFocus();
    NewMode = -1;
}

void FrmCLient::Cmd_COR_Click()
{
    SetNameBoxLocked(false);
    Lbl_Client->setText(kCorrectCaption);
    Txt_Client->setFocus();
    // With no row highlighted the box starts empty, and the record number below becomes 0;
    // otherwise it counts from 1, so row 2 gives 3.
    Txt_Client->setText(Lst_Names->currentItem() ? Lst_Names->currentItem()->text() : QString());
    CorrectRecord = static_cast<int16_t>(Lst_Names->currentRow() + 1);
    Cmd_Del->setEnabled(false);
    Cmd_Exit->setEnabled(false);
    Cmd_New->setEnabled(false);
    CorrectMode = -1;
}

void FrmCLient::Cmd_Del_Click()
{
    // The last remaining name cannot be deleted, so the list never becomes empty this way.
    if (Lst_Names->count() < 2) {
        Messages_CL(5);
        return;
    }
    const int row = Lst_Names->currentRow();
    const bool yes = Messages_CL(4);
    Study.Answer.clear();
    if (!yes || row < 0)
        return;
    QStringList names = ListNames();
    names.removeAt(row);
    // The file is written first; if that fails, the name stays in the list.
    if (!WriteList(names, StoredPassword))
        return;
    DeleteDone = -1;
    delete Lst_Names->takeItem(row);
    Lst_Names->setCurrentRow(0);
}

void FrmCLient::Cmd_Lock_Click()
{
    // FrmCLPass empties Study.ListPassword as it loads, so the value is kept here and put back
    // when the change is refused or given up.
    const QString setAside = Study.ListPassword;
    Study.NewPasswordMode = 0;
    {
        FrmCLPass dialog(this);
        platform::ExecModal(dialog);
    }
    if (!PasswordMatches(StoredPassword, Study.ListPassword)) {
        Study.ListPassword = setAside;
        Messages_CL(3);
        return;
    }
    // Set before the second dialog is built, because its constructor reads the mode, and reset
    // after it has closed so that the next password dialog asks once again.
    Study.NewPasswordMode = -1;
    bool accepted = false;
    {
        FrmCLPass dialog(this);
        accepted = platform::ExecModal(dialog) == QDialog::Accepted;
    }
    Study.NewPasswordMode = 0;
    // A new-password dialog closed without its OK button changes nothing.
    if (!accepted) {
        Study.ListPassword = setAside;
        return;
    }
    const QByteArray field = MakePasswordField(Study.ListPassword);
    // The names are written in their present order along with the new field. StoredPassword
    // changes only once the file holds it, so after a failed write the old password stays in force
    // here.
    if (WriteList(ListNames(), field))
        StoredPassword = field;
    Txt_Pass->clear();
}

void FrmCLient::AddName(const QString& name)
{
    if (!RoomForAnotherName())
        return;
    QStringList names = ListNames();
    names.append(name);
    if (!WriteList(names, StoredPassword))
        return;
    Lst_Names->addItem(name);
    // Highlighting the new last row also puts the name into the name box through
    // currentRowChanged.
    Lst_Names->setCurrentRow(Lst_Names->count() - 1);
}

void FrmCLient::CorrectHighlightedName(const QString& name)
{
    const int row = Lst_Names->currentRow();
    if (row < 0)
        return;
    QStringList names = ListNames();
    const QString old = names[row];
    names[row] = name;
    if (!WriteList(names, StoredPassword))
        return;
    // When the corrected name is the designer in force, the shared state and the panel take the
    // new spelling too. Blanks around the names do not count in the comparison.
    if (old.trimmed() == Study.DesignerName.trimmed()) {
        Study.DesignerName = name;
        SSPanel1->setText(name);
    }
    // The designer chosen in this run is put in force again whenever the
    // window loads: it follows its correction, or the old name would return.
    if (!Study.SelectedDesigner.isEmpty() && old.trimmed() == Study.SelectedDesigner.trimmed())
        Study.SelectedDesigner = name;
    Lst_Names->item(row)->setText(name);
    // A new item text does not change the current row, so no signal refreshes the name box.
    Lst_Names_Click();
}

void FrmCLient::Cmd_OK_Click()
{
    // A guarded list needs something in the password box before OK does anything; the mode and the
    // name box stay as they were.
    if (Txt_Pass->text().isEmpty() && !PasswordFieldIsEmpty(StoredPassword)) {
        Messages_CL(2);
        return;
    }
    if (!Txt_Client->isReadOnly()) {
        SetNameBoxLocked(true);
        const QString name = Txt_Client->text().trimmed();
        // A new name left empty asks for nothing and adds nothing: it only ends the mode below.
        // Otherwise the password must match before the question is put, 6 for a correction and 1
        // for a new name.
        if (!(NewMode == -1 && Txt_Client->text().isEmpty())) {
            if (!PasswordMatches(StoredPassword, Txt_Pass->text())) {
                Messages_CL(2);
                return;
            }
            const bool yes = Messages_CL(CorrectMode == -1 ? 6 : 1);
            Study.Answer.clear();
            if (yes) {
                if (CorrectMode == -1)
                    CorrectHighlightedName(name);
                else
                    AddName(name);
            }
        }
    } else {
        Study.SelectedDesigner = Lst_Names->currentItem() ? Lst_Names->currentItem()->text() : QString();
    }

    // With no mode on, OK chooses the designer: Yes puts the highlighted name into
    // Study.SelectedDesigner, Study.DesignerName and the panel, No leaves all three empty.
    if (CorrectMode != -1 && DeleteDone != -1 && NewMode != -1) {
        const QString highlighted =
            Lst_Names->currentItem() ? Lst_Names->currentItem()->text() : QString();
        Study.SelectedDesigner = highlighted;
        const bool yes = Messages_CL(7);
        Study.Answer.clear();
        if (yes) {
            Study.SelectedDesigner = highlighted;
            Txt_Client->setText(highlighted.trimmed());
        } else {
            Txt_Client->setText(Study.SelectedDesigner.trimmed());
            Study.SelectedDesigner.clear();
        }
        Study.DesignerName = Study.SelectedDesigner.trimmed();
        SSPanel1->setText(Study.DesignerName);
    }
    LeaveMode();
}

void FrmCLient::LeaveMode()
{
    // Gives back the buttons that the modes disabled, shows the designer in force in the name box
    // if there is one, and clears the three flags together, so the next OK starts from a plain
    // choice.
    for (QPushButton* button : {Cmd_Del, Cmd_COR, Cmd_Exit, Cmd_New})
        button->setEnabled(true);
    if (!SSPanel1->text().trimmed().isEmpty())
        Txt_Client->setText(SSPanel1->text().trimmed());
    CorrectMode = 0;
    DeleteDone = 0;
    NewMode = 0;
}

void FrmCLient::Cmd_Exit_Click()
{
    // reject() leads to done(), so leaving by this button still saves a changed order or a copied
    // name.
    reject();
}

void FrmCLient::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    platform::DrawSunkenEdge(*this);
}

void FrmCLient::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    update();
}

namespace {

// The password gate of the designer list: the list opens for its own
// password only; an unguarded list therefore opens while no password has been
// typed (Study.ListPassword blank).
bool PassDesignerGate(QWidget* caller)
{
    const QString path = ClientListPath();
    // Without a list file the gate stays shut, with no message.
    if (!QFile::exists(path))
        return false;
    ClientList list;
    if (!ReadClientList(path, list)) {
        Messages_CL(9);   // an unreadable list is no empty one
        return false;
    }
    if (PasswordFieldIsEmpty(list.passwordField))
        return PasswordMatches(list.passwordField, Study.ListPassword);
    // The mode must be 0 before the dialog is built, so that it asks once for the existing
    // password. Closed without OK, it leaves an empty text for the comparison below.
    Study.NewPasswordMode = 0;
    {
        FrmCLPass dialog(caller);
        platform::ExecModal(dialog);
    }
    // The list is read again: it opens only for its own password.
    return ReadClientList(path, list) && PasswordMatches(list.passwordField, Study.ListPassword);
}

} // namespace

bool DesignerListGateOpens(QWidget* caller) { return PassDesignerGate(caller); }

void OpenDesignerList(QWidget* caller)
{
    if (!PassDesignerGate(caller))
        return;
    FrmCLient window(caller);
    // Form_Load has already run in the constructor; if the list went missing or unreadable after
    // the gate opened, the window is dropped without being shown.
    if (window.Loaded())
        platform::ExecModal(window);
}
