#include "platform/Window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <qdrawutil.h>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

QRect& screenAreaOverride()
{
    static QRect area;
    return area;
}

// The size the window shows with: its frame where it has one.
QSize ShownSize(const QWidget& window)
{
    const QSize frame = window.frameGeometry().size();
    return frame.isValid() ? frame.expandedTo(window.size()) : window.size();
}

void Place(QWidget& window, int dyTwips, int dxTwips)
{
    const QPoint at = CenteredPosition(ScreenArea(), ShownSize(window), dyTwips, dxTwips);
    // The frame's top left corner goes there.
    window.move(at);
}

// Places a window again when it is first shown, once its layout has given it
// its size; then it goes.
class PlaceOnShow : public QObject {
public:
    PlaceOnShow(QWidget& window, int dyTwips, int dxTwips) : QObject(&window), dy_(dyTwips), dx_(dxTwips) {}

    static constexpr char kName[] = "PlaceOnShow";

    void setOffsets(int dyTwips, int dxTwips)
    {
        dy_ = dyTwips;
        dx_ = dxTwips;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            Place(*window, dy_, dx_);
            window->removeEventFilter(this);
            setObjectName(QString());
            deleteLater();
        }
        return false;
    }

private:
    int dy_;
    int dx_;
};

} // namespace

QRect ScreenArea()
{
    if (!screenAreaOverride().isEmpty())
        return screenAreaOverride();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void SetScreenArea(const QRect& area) { screenAreaOverride() = area; }

QPoint CenteredPosition(const QRect& area, const QSize& window, int dyTwips, int dxTwips)
{
    // Work in twips as the original placing did, with banker's rounding of the halves.
    const double screenH = double(area.height()) * kTwipsPerPixel;
    const double screenW = double(area.width()) * kTwipsPerPixel;
    const double windowH = double(window.height()) * kTwipsPerPixel;
    const double windowW = double(window.width()) * kTwipsPerPixel;
    const double topTwips = std::nearbyint((screenH + 2.0 * dyTwips - windowH) / 2.0) + 200.0;
    const double leftTwips = std::nearbyint((screenW + 2.0 * dxTwips - windowW) / 2.0);
    int top = area.top() + int(std::lround(topTwips / kTwipsPerPixel));
    int left = area.left() + int(std::lround(leftTwips / kTwipsPerPixel));
    // Whole on the screen: back inside past the right or bottom edge, then
    // past the left or top one (which wins for a window larger than the screen).
    left = std::max(area.left(), std::min(left, area.left() + area.width() - window.width()));
    top = std::max(area.top(), std::min(top, area.top() + area.height() - window.height()));
    return {left, top};
}

void CenterWindow(QWidget& window, int dyTwips, int dxTwips)
{
    Place(window, dyTwips, dxTwips);
    if (window.isVisible())
        return;
    auto* pending = window.findChild<PlaceOnShow*>(QString::fromLatin1(PlaceOnShow::kName), Qt::FindDirectChildrenOnly);
    if (pending) {
        pending->setOffsets(dyTwips, dxTwips);
        return;
    }
    pending = new PlaceOnShow(window, dyTwips, dxTwips);
    pending->setObjectName(QString::fromLatin1(PlaceOnShow::kName));
    window.installEventFilter(pending);
}

void DrawSunkenEdge(QWidget& widget)
{
    QPainter painter(&widget);
    qDrawShadePanel(&painter, widget.rect(), widget.palette(), /*sunken=*/true, /*lineWidth=*/2);
}

} // namespace platform
