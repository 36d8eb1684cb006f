// Pictures the program draws itself (button pictures, banners, sketches).
// A picture is a drawing at a logical size; it is painted at the device pixel
// ratio of the screen it is shown on, and painted again when the window moves
// to a screen of another ratio, so it is as sharp as the screen allows.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <functional>

class QLabel;
class QPainter;

namespace platform {

class Picture {
public:
    // Paints the picture in logical pixels of `size`, on a pixmap filled with
    // `background` first; an invalid colour leaves the pixmap as it comes,
    // for a drawing that covers every pixel itself.
    using Painter = std::function<void(QPainter&)>;
    Picture(QSize size, Painter paint, QColor background = Qt::transparent);

    QSize Size() const { return size_; }
    // The picture painted at `ratio` device pixels to a logical pixel: a
    // pixmap of the size times the ratio with that device pixel ratio. At
    // ratio 1 it is the drawing exactly as painted on a plain pixmap.
    QPixmap Pixmap(qreal ratio = 1.0) const;
    // An icon that paints the picture afresh at each size and ratio a button
    // asks for it.
    QIcon Icon() const;

private:
    QSize size_;
    Painter paint_;
    QColor background_;
};

// Shows `picture` on `label` at the label's device pixel ratio, and paints it
// again whenever the label comes to paint at another ratio.
void ShowPicture(QLabel* label, const Picture& picture);

} // namespace platform
