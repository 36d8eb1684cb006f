#include "platform/Window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <qdrawutil.h>
#include <cmath>

namespace platform {

void CenterWindow(QWidget& window, int dyTwips, int dxTwips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect frame = window.frameGeometry();
    // Work in twips as the original placing did, with banker's rounding of the halves.
    const double screenH = double(area.height()) * kTwipsPerPixel;
    const double screenW = double(area.width()) * kTwipsPerPixel;
    const double windowH = double(frame.height()) * kTwipsPerPixel;
    const double windowW = double(frame.width()) * kTwipsPerPixel;
    const double topTwips = std::nearbyint((screenH + 2.0 * dyTwips - windowH) / 2.0) + 200.0;
    const double leftTwips = std::nearbyint((screenW + 2.0 * dxTwips - windowW) / 2.0);
    const int top = area.top() + int(std::lround(topTwips / kTwipsPerPixel));
    const int left = area.left() + int(std::lround(leftTwips / kTwipsPerPixel));
    window.move(left, top);
}

void DrawSunkenEdge(QWidget& widget)
{
    QPainter painter(&widget);
    qDrawShadePanel(&painter, widget.rect(), widget.palette(), /*sunken=*/true, /*lineWidth=*/2);
}

} // namespace platform
