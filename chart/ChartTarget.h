// The drawing target of the chart: an image with the graphics the chart
// drawing expects of a window — a user coordinate scale, a current position,
// lines, boxes, points, circles, text output and measurement, colours, a
// fill, a pen width and a font — plus a device-context font selection and a
// polygon fill for the rotated text and the arrowheads.
//
// Coordinates are in the user scale: pixel x = (x - ScaleLeft) * width /
// ScaleWidth, and the same for y; a negative ScaleHeight makes y run upwards.
// Like a window's graphics, every drawing call lands on whole pixels.
//
// Pixels are those of the window: an image with a device pixel ratio (a
// screen of high resolution) keeps the window's size in pixels, and the
// drawing lands on its device pixels, a line of one pixel one device pixel
// wide, texts at the resolution of the device.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPolygonF>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A colour in the red | green << 8 | blue << 16 form. -1 stands for the fore
// colour where a drawing call takes a colour.
using ChartColor = int32_t;
inline constexpr ChartColor kForeColor = -1;
constexpr ChartColor RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }
QColor ToQColor(ChartColor c);

// Rounding to the nearest whole number with halves to even.
double RoundEven(double v);
// A pixel position held within +-1e7 (no position at all goes to -1e7), so
// that a state far off the chart never reaches the painter as an overflow.
double HeldPixel(double v);

// A logical font as the rotated text creates it: height in pixels (negative:
// character height), escapement in tenths of a degree counter-clockwise,
// weight (400 normal, 700 bold), character set and face name.
struct LogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 400;
    uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
    QString lfFaceName;
};
// A created font; an empty handle is the target's own font.
using FontHandle = std::shared_ptr<const LogFont>;

// A polygon corner in device pixels.
struct PolygonPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// A text as printed on the target: its characters, the font and the angle it
// was printed in, its reference point (top-left corner) and its box, both in
// pixels of the target.
struct PrintedText {
    QString text;
    QFont font;
    QPointF at;
    double angle = 0;
    QPolygonF box;
};

// The face the chart's texts are set in: metric-compatible with the face the
// chart was laid out for, and with Greek glyphs.
inline const QString kChartFontName = QStringLiteral("Liberation Sans");

// Twips per pixel of the screen in y (15 at 96 dots per inch).
double ScreenTwipsPerPixelY();

class ChartTarget {
public:
    // Paints on `image`, which must outlive the target.
    explicit ChartTarget(QImage& image);
    ~ChartTarget();
    ChartTarget(const ChartTarget&) = delete;
    ChartTarget& operator=(const ChartTarget&) = delete;

    // The name of the window the target stands for, and its tag.
    QString Name;
    QString Tag;
    // Called by the chart drawing on a target named "frmPsyDrawForm" with the
    // captions of its four unit labels (dry bulb, wet bulb, humidity, enthalpy).
    std::function<void(const QString&, const QString&, const QString&, const QString&)> SetUnitCaptions;

    // --- Colours and drawing settings
    ChartColor ForeColor = RGB(0, 0, 0);
    ChartColor BackColor = RGB(255, 255, 255);
    ChartColor FillColor = RGB(0, 0, 0);
    int16_t FillStyle = 1;          // 0 solid, 1 transparent
    int16_t DrawWidth = 1;
    bool FontTransparent = true;

    // --- Font (changes take effect on the next text)
    QString FontName = kChartFontName;
    double FontSize = 9.75;         // points
    bool FontBold = false;
    uint8_t FontCharset = 161;      // Greek

    // --- Scale and position
    double CurrentX = 0;
    double CurrentY = 0;
    double ScaleLeft() const { return scaleLeft_; }
    double ScaleTop() const { return scaleTop_; }
    double ScaleWidth() const { return scaleWidth_; }
    double ScaleHeight() const { return scaleHeight_; }
    int32_t ScaleMode() const { return scaleMode_; }
    void SetScaleLeft(double v);
    void SetScaleTop(double v);
    void SetScaleWidth(double v);
    void SetScaleHeight(double v);
    // 3: pixels (origin at the top-left corner); 0: the user scale.
    void SetScaleMode(int32_t mode);
    // The size in pixels of the window (the image's size over its device
    // pixel ratio), and device pixels to a pixel.
    int PixelWidth() const { return width_; }
    int PixelHeight() const { return height_; }
    double DeviceRatio() const { return ratio_; }

    // Lengths between the user scale and pixels (signed, as the scale is).
    double XToPixels(double len) const { return len * kx_; }
    double YToPixels(double len) const { return len * ky_; }
    double PixelsToX(double px) const { return px / kx_; }
    double PixelsToY(double px) const { return px / ky_; }
    // Positions in pixels from the top-left corner, unrounded.
    double PixelX(double x) const { return (x - scaleLeft_) * kx_; }
    double PixelY(double y) const { return (y - scaleTop_) * ky_; }

    // --- Text: measured in the target's own font, in the user scale.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // Prints at the current position (its top-left corner) in the font selected
    // in the device context (the target's own font when none is), then moves
    // to the start of the next line.
    void Print(const QString& text);

    // --- Drawing (user scale). Colour -1 is the fore colour.
    // style 0: a line; 1: a box outline; 2: a box filled with the colour. The
    // current position ends at (x2, y2).
    void Line(double x1, double y1, double x2, double y2, ChartColor colour, int32_t style);
    void PSet(double x, double y, ChartColor colour);
    // Radius in x units; filled with FillColor when FillStyle is 0.
    void Circle(double x, double y, double radius, ChartColor colour);
    // Fills the image with the back colour.
    void Cls();

    // --- Device context
    // Selects `font` (empty: the target's own) and returns the one selected before.
    FontHandle SelectFont(FontHandle font);
    FontHandle SelectedFont() const { return selected_; }
    // The closed polygon through the points, with the pen (fore colour, draw
    // width) and the brush (fill colour and style). True when drawn.
    bool Polygon(const PolygonPoint* points, int count);
    // Limits drawing to the box between two points of the user scale; an
    // empty call lifts the limit.
    void ClipTo(double x1, double y1, double x2, double y2);
    void ClearClip();

    // Every text printed since the target was made, in order.
    const std::vector<PrintedText>& PrintedTexts() const { return printed_; }

    QImage& Image() { return image_; }
    // Ends the painting (the image is complete); drawing calls after it paint again.
    void Flush();

private:
    QPainter& painter();
    void updateFactors();
    QColor resolve(ChartColor c) const { return ToQColor(c == kForeColor ? ForeColor : c); }
    const QFont& ownFont() const;
    const QFont& fontOf(const LogFont& lf) const;
    QPen pen(ChartColor c) const;
    QPointF devicePoint(double x, double y) const;
    double devicePixel() const { return 1.0 / ratio_; }

    QImage& image_;
    double ratio_ = 1;
    int width_ = 0, height_ = 0;
    std::unique_ptr<QPainter> painter_;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;
    int32_t scaleMode_ = 3;
    double kx_ = 1, ky_ = 1;
    FontHandle selected_;
    std::vector<PrintedText> printed_;
    // Font caches (the font properties and logical fonts they were made from).
    mutable QFont ownFont_;
    mutable QString ownKeyName_;
    mutable double ownKeySize_ = -1;
    mutable bool ownKeyBold_ = false;
    mutable std::unique_ptr<QFontMetricsF> ownMetrics_;
    mutable QFont lfFont_;
    mutable LogFont lfKey_;
    mutable bool lfValid_ = false;
};
