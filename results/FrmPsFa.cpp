/*
 * Shows the sensible and latent loads of the fresh air, each beside its unit caption, in a small
 * fixed-size dialog. Everything happens in the constructor: the numbers are turned into text once,
 * in the reading the caller names, and the captions are taken as given, so nothing is converted
 * here and the box does not follow later changes.
 */
#include "FrmPsFa.h"

#include "platform/Window.h"
#include "shell/Numbers.h"
#include "shell/Widgets.h"
#include "shell/WindowServices.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <QVBoxLayout>

namespace {

// Makes a box that only displays: it is read-only and takes no focus, so Tab passes it by. The
// parent owns it and deletes it.
QLineEdit* Box(QWidget* parent, const char* name, const QString& text, int width, Qt::Alignment align)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(align);
    box->setFixedWidth(width);
    return box;
}

} // namespace

// Both loads are formatted with the one `reading`, so they must be in the same kind of unit, and
// that unit must be the one the captions name.
FrmPsFa::FrmPsFa(const QString& sensUnit, const QString& latUnit, double sensLoad, double latLoad, Shown reading,
                 QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPsFa"));
    setWindowTitle(QStringLiteral("ΦΟΡΤΙΑ, ΠΟΥ \"ΕΠΙΒΑΛΛΕΙ\" Ο ΝΩΠΟΣ ΑΕΡΑΣ"));
    // This replaces the whole set of flags, so a title bar button not listed here does not appear.
    // It is done before the dialog is shown, because changing the flags hides a visible window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Text1 = new QLabel(QStringLiteral("Αισθητό  Φορτίο Νωπού Αέρα......................"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text4 = new QLabel(QStringLiteral("Λανθάνον  Φορτίο Νωπού Αέρα......................"), this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text2 = Box(this, "Text2", ShownText(reading, sensLoad), 110, Qt::AlignRight);
    Text3 = Box(this, "Text3", sensUnit, 80, Qt::AlignLeft);
    Text5 = Box(this, "Text5", ShownText(reading, latLoad), 110, Qt::AlignRight);
    Text6 = Box(this, "Text6", latUnit, 80, Qt::AlignLeft);
    // Wide enough for the largest loads a study within the checks brings.
    for (QLineEdit* box : {Text2, Text5})
        box->setFixedWidth(std::max(box->width(), WidthToShow(box, kWidestResultText)));

    SSCommand1 = new QPushButton(this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    SSCommand1->setText(QStringLiteral(" Κλείσιμο "));
    SSCommand1->setDefault(true);
    connect(SSCommand1, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(Text1, 0, 0);
    grid->addWidget(Text2, 0, 1);
    grid->addWidget(Text3, 0, 2);
    grid->addWidget(Text4, 1, 0);
    grid->addWidget(Text5, 1, 1);
    grid->addWidget(Text6, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SSCommand1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The size hint is right only once the layout is filled and the box widths are final, and
    // centring needs the final size, so these two steps come last.
    setFixedSize(sizeHint());
    CenterForm(*this);
}

void FrmPsFa::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    platform::DrawSunkenEdge(*this);
}

void FrmPsFa::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    update();
}
