/*
 * Draws a chart's lines, boxes, points, circles, polygons and texts onto a caller's QImage through
 * a QPainter that is made on first use and dropped by Flush. Positions in the user scale are
 * turned into window pixels by two factors, which the extent setters and pixel mode refresh, and
 * the drawing primitives then round them to the device. Lines, points, circles and texts leave the
 * current position moved, and Print starts from it. Measuring uses the target's own font, while
 * Print prefers a font put in place by SelectFont; both kinds are cached.
 */
#include "ChartTarget.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

QColor ToQColor(ChartColor c)
{
    // Red sits in the low byte, so 0x0000FF is pure red. kForeColor must be resolved before it
    // gets here, as -1 would come out as white.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Follows the current floating-point rounding mode, which is halves to even by default: 2.5 gives
// 2 and 3.5 gives 4.
double RoundEven(double v) { return std::nearbyint(v); }

double HeldPixel(double v)
{
    // Written as a negation so that NaN, which fails every comparison, also takes this branch.
    if (!(v > -1e7))
        return -1e7;
    return v < 1e7 ? v : 1e7;
}

double ScreenTwipsPerPixelY()
{
    // Without a QGuiApplication there is no screen to ask, so measuring then falls back to 96 dots
    // per inch.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // An inch has 1440 twips, so 96 dots per inch gives 15.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// The window size is the image size over the ratio: 1600 image pixels at ratio 2 make a width of
// 800. ratio_ must stay declared before width_ and height_, whose initialisers read it.
ChartTarget::ChartTarget(QImage& image)
    : image_(image), ratio_(image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0),
      width_(qRound(image.width() / ratio_)), height_(qRound(image.height() / ratio_))
{
    SetScaleMode(3);
}

ChartTarget::~ChartTarget() = default;

QPainter& ChartTarget::painter()
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, true);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return *painter_;
}

// The painter's state goes with it, a clip set by ClipTo included; the next drawing call starts
// with a fresh one.
void ChartTarget::Flush() { painter_.reset(); }

void ChartTarget::updateFactors()
{
    // A zero extent gives factor 1 instead of a division by zero. A negative one gives a negative
    // factor: height 400 with ScaleHeight -100 makes ky_ -4, so with ScaleTop 100, y = 100 lands
    // on pixel 0 and y = 0 on pixel 400.
    kx_ = scaleWidth_ != 0 ? width_ / scaleWidth_ : 1.0;
    ky_ = scaleHeight_ != 0 ? height_ / scaleHeight_ : 1.0;
}

void ChartTarget::SetScaleLeft(double v)
{
    // The origin is not part of the factors, so they need no update here.
    scaleLeft_ = v;
    scaleMode_ = 0;
}

void ChartTarget::SetScaleTop(double v)
{
    scaleTop_ = v;
    scaleMode_ = 0;
}

void ChartTarget::SetScaleWidth(double v)
{
    scaleWidth_ = v;
    scaleMode_ = 0;
    updateFactors();
}

void ChartTarget::SetScaleHeight(double v)
{
    scaleHeight_ = v;
    scaleMode_ = 0;
    updateFactors();
}

void ChartTarget::SetScaleMode(int32_t mode)
{
    scaleMode_ = mode;
    // Only mode 3 changes the scale; any other value is just recorded and leaves origin and
    // extents as they are.
    if (mode == 3) {
        scaleLeft_ = scaleTop_ = 0;
        scaleWidth_ = width_;
        scaleHeight_ = height_;
        updateFactors();
    }
}

// Character height in pixels of a font of `points` on the screen.
static int PixelSizeOf(double points)
{
    // A point is 20 twips: 9.75 points at 15 twips per pixel is 195 / 15 = 13 pixels. The lower
    // limit of 1 is there because Qt needs a positive pixel size.
    return std::max(1, static_cast<int>(RoundEven(20.0 * points / ScreenTwipsPerPixelY())));
}

const QFont& ChartTarget::ownFont() const
{
    // The font properties are public fields without setters, so a change is found by comparing
    // them with the cached key at each use.
    if (ownKeyName_ != FontName || ownKeySize_ != FontSize || ownKeyBold_ != FontBold || !ownMetrics_) {
        ownFont_ = QFont(FontName);
        ownFont_.setPixelSize(PixelSizeOf(FontSize));
        ownFont_.setBold(FontBold);
        ownFont_.setHintingPreference(QFont::PreferNoHinting);
        ownKeyName_ = FontName;
        ownKeySize_ = FontSize;
        ownKeyBold_ = FontBold;
        ownMetrics_ = std::make_unique<QFontMetricsF>(ownFont_);
    }
    return ownFont_;
}

const QFont& ChartTarget::fontOf(const LogFont& lf) const
{
    // The escapement is left out of the key because Print applies it as a rotation; the same face
    // at a new angle reuses the cached font.
    if (!lfValid_ || lf.lfHeight != lfKey_.lfHeight || lf.lfWeight != lfKey_.lfWeight ||
        lf.lfFaceName != lfKey_.lfFaceName) {
        lfFont_ = QFont(lf.lfFaceName);
        lfFont_.setPixelSize(std::max(1, std::abs(lf.lfHeight)));
        lfFont_.setWeight(lf.lfWeight >= 700 ? QFont::Bold : QFont::Normal);
        lfFont_.setHintingPreference(QFont::PreferNoHinting);
        lfKey_ = lf;
        lfValid_ = true;
    }
    return lfFont_;
}

double ChartTarget::TextWidth(const QString& text) const
{
    // Called for its side effect: it brings ownMetrics_ up to date.
    ownFont();
    return PixelsToX(ownMetrics_->horizontalAdvance(text));
}

double ChartTarget::TextHeight(const QString&) const
{
    ownFont();
    // Signed like the scale: 16 pixels at ky_ -4 give -4, so adding the result to CurrentY still
    // moves down the image.
    return PixelsToY(ownMetrics_->height());
}

void ChartTarget::Print(const QString& text)
{
    QPainter& p = painter();
    const QFont& font = selected_ ? fontOf(*selected_) : ownFont();
    // Tenths of a degree to degrees: 450 becomes 45.
    const double angle = selected_ ? selected_->lfEscapement / 10.0 : 0.0;
    const QPointF at(std::round(HeldPixel(PixelX(CurrentX))), std::round(HeldPixel(PixelY(CurrentY))));
    p.setFont(font);
    const QFontMetricsF metrics(font);
    if (!FontTransparent && angle == 0.0) {
        p.fillRect(QRectF(at, QSizeF(metrics.horizontalAdvance(text), metrics.height())), ToQColor(BackColor));
    }
    QTransform turn;
    turn.translate(at.x(), at.y());
    // Escapement runs counter-clockwise while QPainter turns clockwise for positive angles, hence
    // the minus. The recorded box must use the same transform as the drawing below.
    turn.rotate(-angle);
    printed_.push_back({text, font, at, angle, turn.map(QPolygonF(QRectF(0, 0, metrics.horizontalAdvance(text), metrics.height())))});
    p.setPen(ToQColor(ForeColor));
    if (angle == 0.0) {
        // drawText places the baseline, so the ascent is added to make the current position the
        // top-left corner.
        p.drawText(at + QPointF(0, metrics.ascent()), text);
    } else {
        p.save();
        p.translate(at);
        p.rotate(-angle);
        p.drawText(QPointF(0, metrics.ascent()), text);
        p.restore();
    }
    // The next line is one height of the target's own font further on, whichever font or angle was
    // just printed.
    CurrentX = scaleLeft_;
    CurrentY += TextHeight(text);
}

QPen ChartTarget::pen(ChartColor c) const
{
    QPen pen(resolve(c));
    // A line of one pixel is the finest the device shows: one device pixel.
    // Wider ones keep their width in the window's pixels.
    pen.setWidthF(DrawWidth > 1 ? DrawWidth : devicePixel());
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The device pixel a point lands on, at the pixel's centre (a one-pixel pen
// then covers whole device pixels), in the window's pixels.
QPointF ChartTarget::devicePoint(double x, double y) const
{
    // At ratio 2, pixel 10.3 is device pixel 20.6, rounded to 21, and its centre 21.5 is 10.75 in
    // window pixels.
    return QPointF((std::round(HeldPixel(PixelX(x) * ratio_)) + 0.5) / ratio_,
                   (std::round(HeldPixel(PixelY(y) * ratio_)) + 0.5) / ratio_);
}

void ChartTarget::Line(double x1, double y1, double x2, double y2, ChartColor colour, int32_t style)
{
    QPainter& p = painter();
    const QPointF a = devicePoint(x1, y1);
    const QPointF b = devicePoint(x2, y2);
    if (style == 0) {
        p.setPen(pen(colour));
        // One-pixel lines land on whole pixels as a window draws them; wider
        // ones (the process) are smoothed.
        p.setRenderHint(QPainter::Antialiasing, DrawWidth > 1);
        p.drawLine(a, b);
    } else if (style == 1 || style == 2) {
        // Corners may come in any order, and a negative scale flips them too.
        const QRectF box = QRectF(a, b).normalized();
        if (style == 2) {
            // A filled box covers the pixels of both corners.
            const double half = devicePixel() / 2;
            // At ratio 1, corners on pixels 2 and 5 have centres 2.5 and 5.5; widening by half a
            // pixel fills 2 to 6, four whole pixels.
            p.fillRect(box.adjusted(-half, -half, half, half), resolve(colour));
        } else {
            p.setPen(pen(colour));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
        }
    }
    CurrentX = x2;
    CurrentY = y2;
}

void ChartTarget::PSet(double x, double y, ChartColor colour)
{
    QPainter& p = painter();
    const QPointF a = devicePoint(x, y);
    const double w = DrawWidth > 1 ? DrawWidth : devicePixel();
    // A square centred on the point: width 3 on pixel 10 covers 9 to 12.
    p.fillRect(QRectF(a.x() - w / 2, a.y() - w / 2, w, w), resolve(colour));
    CurrentX = x;
    CurrentY = y;
}

void ChartTarget::Circle(double x, double y, double radius, ChartColor colour)
{
    QPainter& p = painter();
    // The x factor serves both axes, so the circle stays round when the x and y scales differ.
    const double r = std::abs(XToPixels(radius));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen(colour));
    if (FillStyle == 0)
        p.setBrush(ToQColor(FillColor));
    else
        p.setBrush(Qt::NoBrush);
    p.drawEllipse(devicePoint(x, y), r, r);
    CurrentX = x;
    CurrentY = y;
}

void ChartTarget::Cls()
{
    // The painter is ended before the image is filled directly, so a clip is gone afterwards. The
    // record of printed texts stays.
    Flush();
    image_.fill(ToQColor(BackColor));
    CurrentX = scaleLeft_;
    CurrentY = scaleTop_;
}

FontHandle ChartTarget::SelectFont(FontHandle font)
{
    // The caller gets the old handle back and can restore it by selecting it again.
    FontHandle previous = std::move(selected_);
    selected_ = std::move(font);
    return previous;
}

bool ChartTarget::Polygon(const PolygonPoint* points, int count)
{
    // The points are already pixels and bypass the user scale; the current position is not moved.
    if (!points || count < 3)
        return false;
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPointF(points[i].x + 0.5, points[i].y + 0.5);
    QPainter& p = painter();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The outline keeps its width in the window's pixels, so a polygon covers
    // the same ground at any resolution (the box cleared under a text).
    QPen outline = pen(kForeColor);
    outline.setWidthF(std::max<int16_t>(1, DrawWidth));
    p.setPen(outline);
    if (FillStyle == 0)
        p.setBrush(ToQColor(FillColor));
    else
        p.setBrush(Qt::NoBrush);
    p.drawPolygon(polygon);
    return true;
}

void ChartTarget::ClipTo(double x1, double y1, double x2, double y2)
{
    const QRectF box = QRectF(QPointF(PixelX(x1), PixelY(y1)), QPointF(PixelX(x2), PixelY(y2))).normalized();
    // Replaces an earlier clip rather than narrowing it. The margins leave room for lines on the
    // border: pixels 10 to 20 allow 9.5 to 21.5.
    painter().setClipRect(box.adjusted(-0.5, -0.5, 1.5, 1.5));
}

void ChartTarget::ClearClip() { painter().setClipping(false); }
