/*
 * Draws the title picture in code, shows it on a frameless window and leads from there into the
 * start-up flow. The constructor takes the program folder lock; the first show event queues
 * Form_Activate, which waits for the time to pass or for a click and then closes the window. The
 * close event runs Form_Unload, which hides the window, runs the start-up flow and may end the
 * program. The flags activated_ and unloaded_ keep the wait and the flow from running twice.
 */
#include "FrmTitle.h"

#include "Numbers.h"
#include "WindowServices.h"
#include "platform/MessageBox.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace {

constexpr int kPictureWidth = 600;
constexpr int kPictureHeight = 462;

// Saturation humidity ratio (kg/kg) at t °C, for the chart motif only.
double SaturationRatio(double t)
{
    // A Magnus-type formula gives the saturation pressure, and the next line turns it into a ratio
    // at standard air pressure. At 25 °C, p is about 3.16 kPa and the result about 0.020.
    const double p = 0.61094 * std::exp(17.625 * t / (t + 243.04));   // kPa
    return 0.622 * p / (101.325 - p);
}

void DrawChartMotif(QPainter& painter, const QRectF& area)
{
    const double tMin = -5, tMax = 45, wMax = 0.030;
    // Maps a temperature to x and a humidity ratio to y, with y growing downwards on the painter.
    // In the area (40, 200, 520, 200) the state 20 °C and 0.015 lands at x = 300, y = 300.
    auto at = [&](double t, double w) {
        return QPointF(area.left() + (t - tMin) / (tMax - tMin) * area.width(),
                       area.bottom() - w / wMax * area.height());
    };
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // Each vertical ends at the saturation curve or at the top of the chart. At 30 °C saturation
    // is about 0.027 and sets the end; at 35 °C it is about 0.037, so wMax does.
    for (int t = 0; t <= 45; t += 5)
        painter.drawLine(at(t, 0), at(t, std::min(SaturationRatio(t), wMax)));
    for (double w = 0.005; w < wMax; w += 0.005)
        painter.drawLine(at(tMin, w), at(tMax, w));
    // Lines of constant relative humidity, the saturation curve brightest.
    for (int rh = 20; rh <= 100; rh += 20) {
        QPainterPath path;
        for (int i = 0; i <= 100; ++i) {
            const double t = tMin + (tMax - tMin) * i / 100.0;
            const double w = SaturationRatio(t) * rh / 100.0;
            // The curve rises with t, so once it leaves the top no later point comes back. At -5
            // °C even saturation is only about 0.003, so the first point passes and moveTo starts
            // the path.
            if (w > wMax)
                break;
            i == 0 ? path.moveTo(at(t, w)) : path.lineTo(at(t, w));
        }
        painter.setPen(QPen(QColor(120, 200, 255, rh == 100 ? 230 : 90), rh == 100 ? 3 : 1.5));
        painter.drawPath(path);
    }
    // A cooling process: outdoor and room state mixed, then cooled.
    const QPointF outdoor = at(35, 0.0165), room = at(26, 0.0105), mix = at(29, 0.0125),
                  coil = at(13, 0.0088);
    painter.setPen(QPen(QColor(255, 190, 80), 2.5));
    // The mix dot falls on this line, a third of the way from room to outdoor: 26 + 9/3 = 29 °C
    // and 0.0105 + 0.006/3 = 0.0125.
    painter.drawLine(outdoor, room);
    painter.drawLine(mix, coil);
    painter.setBrush(QColor(255, 190, 80));
    for (const QPointF& p : {outdoor, room, mix, coil})
        painter.drawEllipse(p, 5, 5);
    // Without this reset the frame that PaintTitlePicture draws last would be filled with the dot
    // colour and cover the picture.
    painter.setBrush(Qt::NoBrush);
}

bool OtherWindowShown(const QWidget* except)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible())
            return true;
    return false;
}

void PaintTitlePicture(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, kPictureHeight);
    background.setColorAt(0, QColor(0x0d, 0x2b, 0x4e));
    background.setColorAt(1, QColor(0x1b, 0x5a, 0x8a));
    painter.fillRect(QRect(0, 0, kPictureWidth, kPictureHeight), background);
    DrawChartMotif(painter, QRectF(40, 200, 520, 200));

    painter.setPen(Qt::white);
    QFont name(QStringLiteral("Sans Serif"));
    name.setPixelSize(72);
    name.setBold(true);
    painter.setFont(name);
    painter.drawText(QRect(0, 40, kPictureWidth, 90), Qt::AlignCenter, QStringLiteral("Vantora"));
    QFont subtitle(QStringLiteral("Sans Serif"));
    subtitle.setPixelSize(17);
    painter.setFont(subtitle);
    painter.drawText(QRect(16, 130, kPictureWidth - 32, 60), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Κεντρικής Κλιματιστικής Μονάδας"));
    painter.setPen(QPen(QColor(255, 255, 255, 120), 1));
    // The half-pixel offset puts the one-pixel line on pixel centres, so antialiasing does not
    // smear it. The frame runs from 8.5 to 591.5 across, the same distance from both edges.
    painter.drawRect(QRectF(8.5, 8.5, kPictureWidth - 17, kPictureHeight - 17));
}

} // namespace

platform::Picture TitlePicture()
{
    // The gradient covers every pixel: nothing to fill first.
    return {QSize(kPictureWidth, kPictureHeight), PaintTitlePicture, QColor()};
}

FrmTitle::FrmTitle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmTitle"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QString());
    setFixedSize(kPictureWidth, kPictureHeight);

    Cmd_Contain = new QPushButton(this);
    Cmd_Contain->setObjectName(QStringLiteral("Cmd_Contain"));
    Cmd_Contain->setFlat(true);
    // The button covers the whole window, so a left click arrives at Cmd_Contain_Click. It ignores
    // the other mouse buttons, whose presses pass on to the window's mousePressEvent; both ways
    // set TitleClicked.
    Cmd_Contain->setGeometry(rect());
    const platform::Picture picture = TitlePicture();
    Cmd_Contain->setIcon(picture.Icon());
    Cmd_Contain->setIconSize(picture.Size());
    Cmd_Contain->setFocusPolicy(Qt::NoFocus);
    connect(Cmd_Contain, &QPushButton::clicked, this, &FrmTitle::Cmd_Contain_Click);

    Form_Load();
}

void FrmTitle::Form_Load()
{
    TitleClicked = 0;
    // Before anything else touches the program folder.
    if (!HoldProgramFolderLock()) {
        InstanceRefused = true;
        return;
    }
    LearnRegionalSeparators(QLocale());
    CenterForm(*this);
}

void FrmTitle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    // Queued rather than called, so that the show event returns before the wait begins.
    QTimer::singleShot(0, this, &FrmTitle::Form_Activate);
}

void FrmTitle::Form_Activate()
{
    platform::WaitSeconds(TitleSeconds, [this] { return TitleClicked != 0; });
    TitleClicked = 0;
    close();
}

void FrmTitle::Form_Click() { TitleClicked = -1; }

void FrmTitle::Cmd_Contain_Click() { TitleClicked = -1; }

void FrmTitle::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    Form_Click();
}

void FrmTitle::Form_Unload()
{
    // Set before the flow starts, so that a close event arriving while it runs does not start it a
    // second time.
    unloaded_ = true;
    // The title picture leaves the screen before the season choice comes up.
    hide();
    Result = RunStartupFlow();
    // The program ends on a Yes to the exit question, and when no study window
    // came up. Outside the program's event loop (tests) there is nothing to end.
    if (QThread::currentThread()->loopLevel() == 0)
        return;
    // Closing a Qt::Tool window does not by itself end a Qt program, so the end is requested here.
    if (Result == StartupResult::ProgramEnds || !OtherWindowShown(this))
        QCoreApplication::quit();
}

void FrmTitle::closeEvent(QCloseEvent* event)
{
    if (!unloaded_)
        Form_Unload();
    event->accept();
}
