/*
 * Asks for the password of the designer list, once or, while Study.NewPasswordMode is not 0,
 * twice, and hands the text to the caller through Study.ListPassword. The constructor reads the
 * mode through Form_Load and CmdOK_Click reads it again, so the caller sets it before building the
 * dialog and keeps it until the dialog has closed. A close runs through done(), which keeps the
 * text after an accepted press of CmdOK and empties it otherwise. Testing the password is left to
 * the caller.
 */
#include "shell/FrmCLPass.h"

#include "platform/Beep.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "shell/Messages.h"
#include "shell/StudyState.h"
#include "shell/WindowServices.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* PasswordBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(FrmCLPass::kMaxPasswordLength);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

} // namespace

FrmCLPass::FrmCLPass(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCLPass"));
    setWindowTitle(QStringLiteral("ΟΝΟΜΑ ΜΕΛΕΤΗΤΗ"));

    Label1 = new QLabel(QStringLiteral("Δώστε το Password :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TxtPass = PasswordBox(this, QStringLiteral("TxtPass"));
    LblOK = new QLabel(QStringLiteral("Επιβεβαιώστε το Νέο Password :"), this);
    LblOK->setObjectName(QStringLiteral("LblOK"));
    TxtPassOK = PasswordBox(this, QStringLiteral("TxtPassOK"));
    SSPanel1 = new QLabel(QStringLiteral("Προστασία με Password"), this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setAlignment(Qt::AlignCenter);
    CmdOK = new QPushButton(QStringLiteral("Ο.Κ."), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(TxtPass, 0, 1);
    // The panel stands where the confirmation box stands in new-password mode.
    layout->addWidget(LblOK, 1, 0);
    layout->addWidget(TxtPassOK, 1, 1);
    layout->addWidget(SSPanel1, 1, 0, 1, 2);
    layout->addWidget(CmdOK, 2, 1, Qt::AlignRight);
    // The window follows the size its layout asks for, so it fits whichever of the two contents of
    // row 1 Form_Load leaves visible.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    TxtPass->installEventFilter(this);
    TxtPassOK->installEventFilter(this);
    connect(CmdOK, &QPushButton::clicked, this, &FrmCLPass::CmdOK_Click);

    Form_Load();
}

void FrmCLPass::Form_Load()
{
    // Must come before the clear below: a text left here by an earlier use means that the existing
    // password is asked for. New-password mode then replaces this label.
    if (!Study.ListPassword.isEmpty())
        Label1->setText(QStringLiteral("Δώστε το υπάρχον Password :"));
    const bool newPassword = Study.NewPasswordMode != 0;
    if (newPassword) {
        Label1->setText(QStringLiteral("Δώστε το Νέο Password :"));
        TxtPassOK->clear();
    }
    LblOK->setVisible(newPassword);
    TxtPassOK->setVisible(newPassword);
    SSPanel1->setVisible(!newPassword);
    TxtPass->clear();
    Study.ListPassword.clear();
    adjustSize();
    CenterForm(*this);
}

void FrmCLPass::CmdOK_Click()
{
    if (Study.NewPasswordMode != 0) {
        // A refusal below leaves this text in Study.ListPassword while the dialog stays open; a
        // later OK overwrites it, and done() empties it on another kind of close.
        Study.ListPassword = TxtPass->text();
        if (TxtPassOK->text() != Study.ListPassword) {
            Messages_Pass(1);
            TxtPassOK->clear();
            TxtPassOK->setFocus();
            return;
        }
        // The list keeps its password without the blanks around it, so a
        // password of blanks alone leaves it unguarded too: ask first.
        if (Study.ListPassword.trimmed().isEmpty()) {
            // Three blanks, for example, trim to an empty text and bring up the question; No goes
            // back to the first box with both texts kept.
            const bool yes = Messages_Pass(2);
            Study.Answer.clear();
            if (!yes) {
                TxtPass->setFocus();
                return;
            }
        }
    }
    // Set before accept(), which calls done() at once; without the flag done() would empty the
    // password just stored.
    OkPressed = -1;
    Study.ListPassword = TxtPass->text();
    accept();
}

// Form_Unload: only a close through CmdOK hands the typed password over.
void FrmCLPass::done(int result)
{
    // Resetting the flag makes it count for one close; Escape and the window's close button come
    // here through reject() with the flag at 0.
    if (OkPressed == -1)
        OkPressed = 0;
    else
        Study.ListPassword.clear();
    QDialog::done(result);
}

// Enter in either box moves the focus to CmdOK.
bool FrmCLPass::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == TxtPass || watched == TxtPassOK) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Consuming the key keeps QDialog from pressing its default button: the first Enter moves
        // the focus, a second one presses CmdOK.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CmdOK->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmCLPass::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    platform::DrawSunkenEdge(*this);
}

void FrmCLPass::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    update();
}

bool Messages_Pass(int16_t code)
{
    const QString cr(QChar(13));
    // An unknown code returns before the beeps and leaves Study.Answer as it was.
    if (code != 1 && code != 2)
        return false;
    DoubleBeep();
    platform::Beep();
    platform::Beep();
    if (code == 1) {
        platform::ShowMessageBox(
            QStringLiteral("... Τα δυο Passwords, που εδώσατε ΔΕΝ συμπίπτουν ...") + cr,
            platform::MsgButtons::OK, platform::MsgIcon::Critical, kWarningTitle);
        return false;
    }
    const QString text =
        QStringLiteral("... Η πρόσβαση στο Αρχείο Ονομάτων μελετητών, ΔΕΝ θα προστατεύεται με Password ...")
        + cr + QString(37, u' ') + QStringLiteral("... Σίγουρα θέλετε κάτι τέτοιο ?? ...")
        + QString(8, u' ') + cr;
    const bool yes = platform::ShowMessageBox(text, platform::MsgButtons::YesNo,
                                              platform::MsgIcon::Critical, kWarningTitle, 2)
                     == platform::MsgAnswer::Yes;
    Study.Answer = yes ? QStringLiteral("YES") : QStringLiteral("NO");
    return yes;
}
