/*
 * Builds the fixed-size season dialog and turns the user's choice into the flags Study.IsSummer
 * and Study.IsWinter. The constructor creates the controls, connects the buttons and ends with
 * Form_Load, which sizes and centres the dialog, prepares two files and preselects summer. The
 * accept button writes the chosen flag as -1 and the other as 0, while the cancel button clears
 * both; each then ends the dialog with the matching result.
 */
#include "FrmPSSW.h"

#include "Files.h"
#include "Messages.h"
#include "Printers.h"
#include "Startup.h"
#include "StudyState.h"
#include "WindowServices.h"
#include "platform/MessageBox.h"
#include "platform/Picture.h"
#include "platform/Window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// PaintButtonPicture uses fixed points meant for a 32 x 32 square, so another size needs other
// points. Its round pen of width 5 reaches 2.5 beyond each point: the tick's lowest point at y =
// 25 paints down to 27.5, still inside the picture.
constexpr int kIconSize = 32;

// The pictures of the two buttons: a green tick (accept) and a red cross.
void PaintButtonPicture(QPainter& painter, bool tick)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(tick ? QColor(0x1e, 0x8c, 0x3a) : QColor(0xc6, 0x28, 0x28), 5, Qt::SolidLine,
             Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    if (tick) {
        QPainterPath path;
        path.moveTo(6, 17);
        path.lineTo(13, 25);
        path.lineTo(26, 8);
        painter.drawPath(path);
    } else {
        painter.drawLine(8, 8, 24, 24);
        painter.drawLine(24, 8, 8, 24);
    }
}

QIcon ButtonPicture(bool tick)
{
    return platform::Picture(QSize(kIconSize, kIconSize), [tick](QPainter& p) { PaintButtonPicture(p, tick); }).Icon();
}

QPushButton* PictureButton(QWidget* parent, const QString& name, bool tick)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(ButtonPicture(tick));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setFixedSize(96, 48);
    // Push buttons in a dialog are auto-default unless told otherwise, and the focused one would
    // then take the Enter key. With this off, Enter stays with the button that was given
    // setDefault.
    button->setAutoDefault(false);
    return button;
}

} // namespace

FrmPSSW::FrmPSSW(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPSSW"));
    setWindowTitle(QStringLiteral("Μελέτη Ψυχρομετρικών Υπολογισμών για Καλοκαίρι ή Χειμώνα"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    auto* group = new QGroupBox(this);
    // Radio buttons with the same parent exclude each other, so both must stay children of this
    // group box.
    OptSummer = new QRadioButton(QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Καλοκαιριού"), group);
    OptSummer->setObjectName(QStringLiteral("OptSummer"));
    OptWinter = new QRadioButton(QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Χειμώνος"), group);
    OptWinter->setObjectName(QStringLiteral("OptWinter"));
    auto* options = new QVBoxLayout(group);
    options->addWidget(OptSummer, 0, Qt::AlignLeft);
    options->addWidget(OptWinter, 0, Qt::AlignLeft);

    SSCommand1 = PictureButton(this, QStringLiteral("SSCommand1"), true);
    SSCommand2 = PictureButton(this, QStringLiteral("SSCommand2"), false);
    SSCommand1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SSCommand1);
    buttons->addSpacing(24);
    buttons->addWidget(SSCommand2);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(16);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The fixed-size dialog is at least as wide as its title bar needs, so the
    // window manager does not cut the title.
    const QMargins margins = layout->contentsMargins();
    // The group lies inside the layout's side margins of 18, so their 36 pixels come off: a title
    // bar needing 500 gives the group at least 464.
    group->setMinimumWidth(platform::TitleBarWidth(windowTitle()) - margins.left() - margins.right());

    connect(SSCommand1, &QPushButton::clicked, this, &FrmPSSW::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &FrmPSSW::SSCommand2_Click);

    // Runs last because it ticks OptSummer and sizes the dialog from the finished layout.
    Form_Load();
}

void FrmPSSW::Form_Load()
{
    adjustSize();
    CenterForm(*this);
    QString major, minor;
    GetOSVersion(major, minor);
    // The season choice goes on without a file it cannot write; the old file,
    // if any, stays as it was.
    if (Study.WinFamilyNT == -1 && Study.WinFamily9x == 0 && !BuildPrinterList())
        ShowFileNotWrittenMessage(kPrinterListFile);
    if (!EnsureStudyFolderFile())
        ShowFileNotWrittenMessage(kStudyFolderFile);
    CenterForm(*this);
    OptSummer->setChecked(true);
}

void FrmPSSW::SSCommand1_Click()
{
    // Form_Load has ticked summer and the two options exclude each other, so one of the branches
    // applies. The flags are written before accept(), so they are in place when the dialog ends.
    if (OptSummer->isChecked()) {
        Study.IsSummer = -1;
        Study.IsWinter = 0;
    } else if (OptWinter->isChecked()) {
        Study.IsSummer = 0;
        Study.IsWinter = -1;
    }
    accept();
}

void FrmPSSW::SSCommand2_Click()
{
    Study.IsSummer = 0;
    Study.IsWinter = 0;
    reject();
}

void FrmPSSW::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    platform::DrawSunkenEdge(*this);
}

void FrmPSSW::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    update();
}
