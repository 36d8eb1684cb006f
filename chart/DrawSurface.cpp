/*
 * Gives callers one drawing interface over a ChartTarget, either upright or turned by a quarter.
 * Initialize must come first: it stores the target pointer that the other calls use, puts the
 * target in pixel scale, records its size and selects the angled font. Scale and current position
 * live in the target itself, so both views share them, and the turned one swaps or negates them in
 * its accessors. Text is preceded by a cleared box unless the surface's own transparency flag is
 * set.
 */
#include "DrawSurface.h"

#include "chart/TextInAngle.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
// To the nearest whole pixel; a place far off the target (or none at all)
// is held to a range every pixel sum can take.
int32_t RoundLong(double v)
{
    // NaN fails the comparison and lands here. Both limits lie well inside int32, so the cast
    // below is defined.
    if (!(v > -1e9))
        return -1000000000;
    if (!(v < 1e9))
        return 1000000000;
    return static_cast<int32_t>(RoundEven(v));
}
// sin(45° * k): the limits of the text-box corner rules.
double SinOf(double k) { return std::sin(std::atan(1.0) * k); }

} // namespace

// 300 becomes 30, and -100 becomes -10.
double TurnedAngle(double angle) { return std::fmod(RoundEven(angle + 90.0), 360.0); }

// ------------------------------------------------------------------ normal

void clsDrawNormal::KeepTarget(ChartTarget& target)
{
    target_ = &target;
    // Copied once: later changes to the target's flag do not reach the surface.
    fontTransparent_ = target.FontTransparent;
    target.SetScaleLeft(0);
    target.SetScaleTop(0);
    // Must precede the size reads, which then yield the extents in pixels.
    target.SetScaleMode(3);
    width_ = RoundLong(target.ScaleWidth());
    height_ = RoundLong(target.ScaleHeight());
}

void clsDrawNormal::Initialize(ChartTarget& target)
{
    KeepTarget(target);
    AfterFontChange();
}

void clsDrawNormal::MakeAngledFont(double angle)
{
    // The surface's previous angled font goes; a font of the target's own is kept.
    FontHandle previous = SetFontAngle(*target_, angle, false);
    if (previous == angledFont_)
        previous.reset();
    angledFont_ = target_->SelectedFont();
}

// A selected logical font does not follow FontName or FontSize, so this has to be called after
// they change.
void clsDrawNormal::AfterFontChange() { MakeAngledFont(textAngle_); }

void clsDrawNormal::SetTextAngle(double angle)
{
    textAngle_ = angle;
    MakeAngledFont(angle);
}

void clsDrawNormal::LineFrom(bool step1, double x1, double y1, bool step2, double x2, double y2,
                             ChartColor colour, int32_t style)
{
    if (step1) {
        x1 += target_->CurrentX;
        y1 += target_->CurrentY;
    }
    // The start becomes the current position before LineTo runs, so a stepped end is relative to
    // it: from (10, 10), steps (5, 0) and (0, 20) draw (15, 10) to (15, 30).
    target_->CurrentX = x1;
    target_->CurrentY = y1;
    LineTo(step2, x2, y2, colour, style);
}

void clsDrawNormal::LineTo(bool step, double x, double y, ChartColor colour, int32_t style)
{
    // Returns before the target is called, because ChartTarget::Line moves the current position
    // for any style.
    if (style < 0 || style > 2)
        return;
    if (step) {
        x += target_->CurrentX;
        y += target_->CurrentY;
    }
    target_->Line(target_->CurrentX, target_->CurrentY, x, y, colour, style);
}

void clsDrawNormal::PointSet(double x, double y, ChartColor colour) { target_->PSet(x, y, colour); }

void clsDrawNormal::CircleP(bool step, double x, double y, double radius, ChartColor colour)
{
    if (step) {
        x += target_->CurrentX;
        y += target_->CurrentY;
    }
    target_->Circle(x, y, radius, colour);
}

void clsDrawNormal::ClearTextBox(double angle, const QString& text, double x, double y)
{
    ChartTarget& t = *target_;
    const double kx = width_ / t.ScaleWidth();
    const double ky = height_ / t.ScaleHeight();
    // The polygon takes its outline from the fore colour and its inside from the fill colour, so
    // both are borrowed for the back colour and put back at the end.
    const ChartColor fore = t.ForeColor, fill = t.FillColor;
    const int16_t fillStyle = t.FillStyle, drawWidth = t.DrawWidth;
    t.ForeColor = t.FillColor = t.BackColor;
    t.FillStyle = 0;
    t.DrawWidth = 1;

    const double rad = angle / 45.0 * std::atan(1.0);
    const double s = std::sin(rad), c = std::cos(rad);
    const double w = t.TextWidth(text) * kx + 3;
    // In a scale with y upwards both the text height and ky are negative, so h stays positive.
    const double h = t.TextHeight(text) * ky + 3;
    const int32_t x0 = RoundLong((x - t.ScaleLeft()) * kx);
    const int32_t y0 = RoundLong((y - t.ScaleTop()) * ky);
    PolygonPoint p0{x0, y0};
    // Below 25° from the horizontal the corner moves one pixel back in x, above 65° one pixel in
    // y, and between them it stays.
    if (std::abs(s) < SinOf(25.0 / 45.0))
        p0 = {x0 - Sign(c), y0};
    else if (std::abs(s) > SinOf(65.0 / 45.0))
        p0 = {x0, y0 + Sign(s)};
    // The two shifts overlap between 13.5° and 76.5°. At 30° x grows by 2 * 0.5 = 1 and y by 1.73,
    // rounded to 2.
    if (SinOf(0.3) < std::abs(s) && std::abs(s) < SinOf(89.5 / 45.0))
        p0.x = RoundLong(p0.x + 2 * s);
    if (SinOf(1.0 / 90.0) < std::abs(s) && std::abs(s) < SinOf(1.7))
        p0.y = RoundLong(p0.y + 2 * c);
    // Pixels run downwards, so the text direction is (c, -s) and the way down its side (s, c). A
    // 50 by 16 text at (100, 50) and angle 0 has w = 53, h = 19 and corners (99, 50), (152, 50),
    // (152, 69), (99, 69).
    const PolygonPoint p1{RoundLong(p0.x + w * c), RoundLong(p0.y - w * s)};
    const PolygonPoint p2{RoundLong(p1.x + h * s), RoundLong(p1.y + h * c)};
    const PolygonPoint p3{RoundLong(p2.x - w * c), RoundLong(p2.y + w * s)};
    box_ = {p0, p1, p2, p3};
    DrawPolygon(t, std::vector<PolygonPoint>(box_.begin(), box_.end()), 4, 0);

    // Puts the position back on the text's reference point, where PrintText prints next.
    t.CurrentX = x;
    t.CurrentY = y;
    t.ForeColor = fore;
    t.FillColor = fill;
    t.FillStyle = fillStyle;
    t.DrawWidth = drawWidth;
}

void clsDrawNormal::PrintText(const QString& text)
{
    if (!fontTransparent_)
        ClearTextBox(textAngle_, text, target_->CurrentX, target_->CurrentY);
    target_->Print(text);
}

void clsDrawNormal::PrintRotatedText(double angle, const QString& text, double x, double y)
{
    if (!fontTransparent_)
        ClearTextBox(angle, text, x, y);
    // The box has to be cleared first or it would cover the text.
    PrintTextInAngle(*target_, angle, text, x, y);
}

// ------------------------------------------------------------------ turned by 90 degrees

void clsDrawRot90::Initialize(ChartTarget& target)
{
    KeepTarget(target);
    target.SetScaleHeight(-target.ScaleHeight());
    // Reads the height just negated, so the order matters. For 600 pixels the scale becomes height
    // -600 and top 600: y = 0 is the bottom edge and y = 600 the top.
    target.SetScaleTop(-target.ScaleHeight());
    MakeAngledFont(textAngle_ + 90.0);
}

// textAngle_ holds the angle as the surface sees it, so the quarter turn is added whenever the
// font is made.
void clsDrawRot90::AfterFontChange() { MakeAngledFont(textAngle_ + 90.0); }

void clsDrawRot90::SetTextAngle(double angle)
{
    textAngle_ = angle;
    MakeAngledFont(TurnedAngle(angle));
}

double clsDrawRot90::TextHeight(const QString& text) const
{
    // The surface's y is the target's x, so the height goes through pixels into x units.
    return target_->PixelsToX(target_->YToPixels(target_->TextHeight(text)));
}

double clsDrawRot90::TextWidth(const QString& text) const
{
    // The surface's x runs along the target's upward y, whose factor is negative after Initialize;
    // the minus makes the width positive.
    return -target_->PixelsToY(target_->XToPixels(target_->TextWidth(text)));
}

void clsDrawRot90::PrintText(const QString& text)
{
    // The position is read from the target directly, unswapped, since ClearTextBox works in the
    // target's scale.
    if (!fontTransparent_)
        ClearTextBox(TurnedAngle(textAngle_), text, target_->CurrentX, target_->CurrentY);
    target_->Print(text);
}

void clsDrawRot90::PrintRotatedText(double angle, const QString& text, double x, double y)
{
    const double turned = TurnedAngle(angle);
    if (!fontTransparent_)
        ClearTextBox(turned, text, y, x);
    // Here x and y are surface coordinates and have to be swapped.
    PrintTextInAngle(*target_, turned, text, y, x);
}

void clsDrawRot90::SetOriginalXY(int32_t& x, int32_t& y)
{
    // With height 600, surface pixel (100, 40) is target pixel (40, 500). The subtraction is done
    // in 64 bits because a very negative x would overflow 32, and the throw comes before either
    // argument is changed.
    const int64_t newY = static_cast<int64_t>(height_) - x;
    if (newY < std::numeric_limits<int32_t>::min() || newY > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("pixel coordinate out of range");
    x = y;
    y = static_cast<int32_t>(newY);
}
