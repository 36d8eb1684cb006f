// The drawing target and surfaces: rotated fonts, polygons, lines and text
// boxes, the turned surface's scale and vectors, and the step tables of the
// chart's scales.
#include "ChartFixture.h"
#include "chart/DrawSurface.h"
#include "chart/PsyDraw.h"
#include "chart/TextInAngle.h"

#include <QImage>

namespace {

// Drawing is checked by reading single pixels of an in-memory image. Grey is the image's fill and
// white the target's back colour, so a pixel that is still grey was not drawn on. A surface is
// initialized on the canvas's target and draws through it, and the target is flushed before the
// image is read or copied. The tests of the step tables, the logical font and the turned angles
// compare plain return values or the font selected in the target instead.
constexpr QRgb kGrey = 0xff808080;
constexpr QRgb kWhite = 0xffffffff;

struct Canvas {
    QImage image;
    // Members are built in the order of their declaration, so the image has to stand before the
    // target that is made from it.
    ChartTarget target;
    explicit Canvas(int w = 300, int h = 200, QRgb fill = kGrey)
        : image(w, h, QImage::Format_RGB32), target(image)
    {
        // A QImage made from a size alone holds uninitialised pixels; without the fill a
        // comparison with kGrey would mean nothing.
        image.fill(fill);
        target.BackColor = RGB(255, 255, 255);
        // RGB takes red, green, blue, while a QRgb is written 0xAARRGGBB: this blue is read back
        // as 0xff0000ff.
        target.ForeColor = RGB(0, 0, 255);
    }
    QRgb at(int x, int y)
    {
        target.Flush();
        return image.pixel(x, y);
    }
};

} // namespace

TEST(ScaleSteps, OneTwoFiveSeries)
{
    // The step is the smallest of 1, 2, 5, 10, 20, 50 and so on that is not below the value: 2
    // stays 2, 2.01 goes to 5 and 11 to 20. Values below 1, negative ones included, give 1.
    const std::pair<double, int32_t> cases[] = {{-3, 1}, {0.3, 1}, {1, 1},    {1.01, 2},  {2, 2},
                                                {2.01, 5}, {5, 5}, {7, 10},  {10, 10}, {11, 20},
                                                {20, 20}, {21, 50}, {50, 50}, {51, 100}, {499, 500}};
    for (const auto& [v, step] : cases)
        EXPECT_EQ(GetScaleStep(v), step) << v;
    // Ten digits at most: a value beyond every 32-bit step stops there.
    EXPECT_EQ(GetScaleStep(1e30), 1000000000);
}

TEST(ScaleSteps, MinorStepOfTheEnthalpyScale)
{
    // A major step that begins with 1 or 2 is halved and one that begins with 5 is divided by
    // five, so 200 and 500 both give 100. Major 1 is the exception and keeps 1.
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {2, 1}, {5, 1}, {10, 5}, {20, 10}, {50, 10}, {100, 50},
                                                 {200, 100}, {500, 100}};
    for (const auto& [major, minor] : cases)
        EXPECT_EQ(MinorScaleStep(major), minor) << major;
}

TEST(ScaleSteps, OverlaySizeUnitByWidth)
{
    // Halves go to the even neighbour: 250 px gives 0, 750 px gives 2.
    const std::pair<int32_t, int32_t> cases[] = {{100, 0}, {250, 0}, {251, 1}, {749, 1}, {750, 2},
                                                 {751, 2}, {1200, 2}, {1250, 2}, {1251, 3}, {1920, 4}};
    // The table fits width / 500 rounded half to even: 1250 / 500 = 2.5 gives 2, 1251 / 500 =
    // 2.502 gives 3.
    for (const auto& [width, sz] : cases)
        EXPECT_EQ(OverlaySizeUnit(width), sz) << width;
}

TEST(RotatedText, LogicalFontOfTheTargetsFont)
{
    // The heights below hold only for this value. A point is 20 twips, so 9.75 points are 195 / 15
    // = 13 pixels, and 11 points are 220 / 15 = 14.67, rounded to 15.
    ASSERT_EQ(ScreenTwipsPerPixelY(), 15.0);
    Canvas c;
    const struct {
        double size;
        bool bold;
        double angle;
        // A negative height asks for the character height, as in the Windows LOGFONT. The
        // escapement is in tenths of a degree with halves going to even, so 22.25 gives 222 and
        // 22.75 gives 228; 390 degrees are not reduced to 30.
        int32_t height, escapement, weight;
    } cases[] = {
        {9.75, false, 0, -13, 0, 400},   {11, true, 90, -15, 900, 700},   {9.75, false, 22.25, -13, 222, 400},
        {9.75, false, 22.75, -13, 228, 400}, {9.75, false, -10, -13, -100, 400}, {11, false, 390, -15, 3900, 400},
    };
    for (const auto& k : cases) {
        c.target.FontSize = k.size;
        c.target.FontBold = k.bold;
        const LogFont lf = AngledLogFont(c.target, k.angle);
        EXPECT_EQ(lf.lfHeight, k.height) << k.size;
        EXPECT_EQ(lf.lfEscapement, k.escapement) << k.angle;
        EXPECT_EQ(lf.lfWeight, k.weight);
        EXPECT_EQ(lf.lfCharSet, 161);
        EXPECT_EQ(lf.lfFaceName, kChartFontName);
        EXPECT_EQ(lf.lfOrientation, 0);
    }
}

TEST(RotatedText, FontSelectionIsRestoredAfterRotatedText)
{
    Canvas c;
    const FontHandle own = SetFontAngle(c.target, 45, false);
    EXPECT_EQ(own, nullptr);   // the target's own font was selected
    const FontHandle angled = c.target.SelectedFont();
    ASSERT_NE(angled, nullptr);
    EXPECT_EQ(angled->lfEscapement, 450);

    PrintTextInAngle(c.target, 90, QStringLiteral("Υγρασία"), 100, 150);
    EXPECT_EQ(c.target.SelectedFont(), angled);

    // Text at 90 degrees runs upwards from its reference point.
    int above = 0, below = 0;
    // The exact glyph pixels depend on the font, so the check asks only for more than 20 changed
    // pixels in this area.
    for (int y = 60; y < 150; ++y)
        for (int x = 100; x < 120; ++x)
            above += c.at(x, y) != kGrey;
    // Rows 150 and 151, next to the reference point, are not judged.
    for (int y = 152; y < 200; ++y)
        for (int x = 95; x < 120; ++x)
            below += c.at(x, y) != kGrey;
    EXPECT_GT(above, 20);
    EXPECT_EQ(below, 0);

    // With true as the last argument the call returns null although the font at 45 degrees was
    // selected, so the former font cannot be put back from this result.
    EXPECT_EQ(SetFontAngle(c.target, 0, true), nullptr);
    EXPECT_EQ(c.target.SelectedFont()->lfEscapement, 0);
}

TEST(Polygons, FewerThanThreePointsDrawNothing)
{
    Canvas c;
    c.target.FillStyle = 0;
    c.target.FillColor = RGB(255, 0, 0);
    std::vector<PolygonPoint> pts = {{10, 10}, {60, 10}, {10, 60}};
    // The comma operator flushes first, then takes a deep copy that later drawing cannot change.
    const QImage before = (c.target.Flush(), c.image.copy());
    // The count argument decides, not the size of the vector, which holds three points here.
    EXPECT_EQ(DrawPolygon(c.target, pts, 2, 0), 0);
    c.target.Flush();
    EXPECT_EQ(c.image, before);

    EXPECT_NE(DrawPolygon(c.target, pts, 3, 0), 0);
    // The long side joins (60, 10) and (10, 60), where x + y = 70: 20 + 20 lies inside it, 50 + 50
    // beyond.
    EXPECT_EQ(c.at(20, 20), 0xffff0000);   // inside, filled
    EXPECT_EQ(c.at(50, 50), kGrey);        // beyond the long side

    // The points asked for must lie within the vector: three points from index 1 would need index
    // 3, one past the last.
    EXPECT_THROW(DrawPolygon(c.target, pts, 3, 3), std::out_of_range);
    EXPECT_THROW(DrawPolygon(c.target, pts, 3, 1), std::out_of_range);
    EXPECT_THROW(DrawPolygon(c.target, pts, 3, -1), std::out_of_range);
}

TEST(DrawSurface, LinesPointsAndCirclesInTheForeColour)
{
    Canvas c;
    clsDrawNormal s;
    s.Initialize(c.target);
    s.LineFrom(false, 10, 10, false, 100, 10, kForeColor, 0);
    EXPECT_EQ(c.at(50, 10), 0xff0000ff);
    EXPECT_EQ(s.CurrentX(), 100);

    // Style 3 draws nothing and leaves the current position where it was.
    const QImage before = (c.target.Flush(), c.image.copy());
    s.LineTo(false, 100, 100, RGB(255, 0, 0), 3);
    c.target.Flush();
    EXPECT_EQ(c.image, before);
    EXPECT_EQ(s.CurrentX(), 100);
    EXPECT_EQ(s.CurrentY(), 10);

    // A relative box filled with its colour covers both corners.
    s.LineTo(true, 20, 30, RGB(255, 0, 0), 2);
    // The box runs from the current position (100, 10) to (100 + 20, 10 + 30) = (120, 40), so
    // (121, 41) is already outside.
    EXPECT_EQ(c.at(100, 10), 0xffff0000);
    EXPECT_EQ(c.at(120, 40), 0xffff0000);
    EXPECT_EQ(c.at(110, 25), 0xffff0000);
    EXPECT_EQ(c.at(121, 41), kGrey);
    EXPECT_EQ(s.CurrentX(), 120);
    EXPECT_EQ(s.CurrentY(), 40);

    s.PointSet(200, 150, kForeColor);
    EXPECT_EQ(c.at(200, 150), 0xff0000ff);
    c.target.FillStyle = 0;
    c.target.FillColor = RGB(0, 255, 0);
    s.CircleP(false, 250, 100, 10, kForeColor);
    EXPECT_EQ(c.at(250, 100), 0xff00ff00);   // filled
    const QRgb outline = c.at(250, 90);      // the outline, smoothed
    // Smoothing mixes the blue line with the colours on both sides of it, so each channel is held
    // to a range and not to an exact value.
    EXPECT_TRUE(qBlue(outline) > 150 && qGreen(outline) < 100 && qRed(outline) < 100) << std::hex << outline;
}

TEST(DrawSurface, TextOnItsOwnBackgroundOrTransparent)
{
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent);
        Canvas c;
        clsDrawNormal s;
        s.Initialize(c.target);
        s.SetFontTransparent(transparent);
        s.SetCurrentX(50);
        s.SetCurrentY(30);
        const QString text = QStringLiteral("Ψ");
        const double w = c.target.TextWidth(text) + 3, h = c.target.TextHeight(text) + 3;
        s.PrintText(text);
        // The left column of the box and its lower-right corner hold no glyph.
        EXPECT_EQ(c.at(49, 32), transparent ? kGrey : kWhite);
        EXPECT_EQ(c.at(49 + static_cast<int>(w) - 2, 30 + static_cast<int>(h) - 2), transparent ? kGrey : kWhite);
        EXPECT_EQ(c.at(46, 32), kGrey);
        EXPECT_EQ(c.at(49, 26), kGrey);
        if (!transparent) {
            // The box: top-left one pixel left of the reference point, w x h pixels.
            const auto& box = s.TextBox();
            EXPECT_EQ(box[0].x, 49);
            EXPECT_EQ(box[0].y, 30);
            // The corners go round the box: the second lies along the text from the first, the
            // fourth down its height.
            EXPECT_EQ(box[1].x - box[0].x, static_cast<int>(RoundEven(w)));
            EXPECT_EQ(box[3].y - box[0].y, static_cast<int>(RoundEven(h)));
        }
    }
}

TEST(DrawSurface, TextBoxFollowsTheTextAngle)
{
    Canvas c(300, 300);
    clsDrawNormal s;
    s.Initialize(c.target);
    s.SetFontTransparent(false);
    const QString text = QStringLiteral("0000");
    const double w = c.target.TextWidth(text) + 3;
    // At 90 degrees the box runs upwards from one pixel below the reference
    // point: its second corner lies w pixels above the first.
    s.PrintRotatedText(90, text, 150, 150);
    const auto& box = s.TextBox();
    EXPECT_EQ(box[0].x, 150);
    // The one pixel that lies to the left of level text turns with it and points down here, giving
    // y = 150 + 1.
    EXPECT_EQ(box[0].y, 151);
    EXPECT_EQ(box[1].x, 150);
    EXPECT_EQ(box[1].y, 151 - static_cast<int>(RoundEven(w)));
    EXPECT_EQ(s.TextAngle(), 0);   // a rotated text leaves the surface's angle alone
}

TEST(DrawSurface, TurnedSurfaceSwapsTheAxes)
{
    Canvas c(300, 400);
    clsDrawRot90 s;
    s.Initialize(c.target);
    EXPECT_EQ(s.RotateAngle(), 90);
    EXPECT_EQ(s.OriginalWidth(), 400);
    EXPECT_EQ(s.OriginalHeight(), 300);
    // y runs upwards from 0 at the bottom edge of the target.
    EXPECT_EQ(c.target.ScaleHeight(), -400);
    EXPECT_EQ(c.target.ScaleTop(), 400);
    EXPECT_EQ(s.ScaleWidth(), 400);
    EXPECT_EQ(s.ScaleHeight(), 300);

    s.SetScaleWidth(100);
    EXPECT_EQ(c.target.ScaleHeight(), -100);
    EXPECT_EQ(s.ScaleWidth(), 100);
    // The left edge of the turned scale is the target's bottom edge, so ScaleTop becomes 7 + 100 =
    // 107 and y falls from 107 to 7.
    s.SetScaleLeft(7);
    EXPECT_EQ(c.target.ScaleTop(), 107);
    EXPECT_EQ(s.ScaleLeft(), 7);
    s.SetScaleTop(3);
    EXPECT_EQ(c.target.ScaleLeft(), 3);
    s.SetCurrentX(5);
    s.SetCurrentY(6);
    EXPECT_EQ(c.target.CurrentY, 5);
    EXPECT_EQ(c.target.CurrentX, 6);

    int32_t x = 10, y = 20;
    // The new x is the old y, and the new y is 400 - 10 = 390. The 400 is the original width in
    // pixels; the scale width of 100 set above plays no part.
    s.SetOriginalXY(x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 390);
    // 400 - far would be 2147484038, above the 32-bit maximum of 2147483647, and has to throw
    // instead of wrapping.
    int32_t far = INT32_MIN + 10, any = 0;
    EXPECT_THROW(s.SetOriginalXY(far, any), std::overflow_error);

    // Text measured along the turned axes comes out positive.
    const double px = c.target.XToPixels(c.target.TextWidth(QStringLiteral("000")));
    EXPECT_NEAR(s.TextWidth(QStringLiteral("000")), -c.target.PixelsToY(px), 1e-9);
    EXPECT_GT(s.TextWidth(QStringLiteral("000")), 0);
    EXPECT_GT(s.TextHeight(QStringLiteral("0")), 0);
}

TEST(DrawSurface, AngledFontsOfBothSurfaces)
{
    Canvas c;
    clsDrawRot90 turned;
    turned.Initialize(c.target);
    EXPECT_EQ(c.target.SelectedFont()->lfEscapement, 900);
    turned.SetTextAngle(300);
    EXPECT_EQ(c.target.SelectedFont()->lfEscapement, 300);   // (300 + 90) mod 360 = 30 degrees
    turned.AfterFontChange();
    EXPECT_EQ(c.target.SelectedFont()->lfEscapement, 3900);  // 390 degrees
    turned.SetTextAngle(-100.5);
    EXPECT_EQ(c.target.SelectedFont()->lfEscapement, -100);  // -10.5 rounds to -10, keeps its sign

    clsDrawNormal normal;
    normal.Initialize(c.target);
    EXPECT_EQ(c.target.SelectedFont()->lfEscapement, 0);
    // The normal surface keeps tenths of a degree, while the turned one rounds to whole degrees.
    normal.SetTextAngle(33.3);
    EXPECT_EQ(c.target.SelectedFont()->lfEscapement, 333);

    // The angle plus 90 is rounded half to even and then reduced by 360: 0.5 gives 90.5 and so 90,
    // 1.5 gives 91.5 and so 92, 270 gives 360 and so 0.
    const std::pair<double, double> turns[] = {{0, 90}, {300, 30}, {0.5, 90}, {1.5, 92}, {-100, -10}, {270, 0}};
    for (const auto& [angle, turnedAngle] : turns)
        EXPECT_EQ(TurnedAngle(angle), turnedAngle) << angle;
}
