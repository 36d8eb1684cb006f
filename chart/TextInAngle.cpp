/*
 * Turns text by selecting an angled copy of the target's font, printing at the current position
 * and selecting the old font back, and checks polygon points against their array before drawing.
 */
#include "TextInAngle.h"

#include <stdexcept>

LogFont AngledLogFont(const ChartTarget& target, double angle)
{
    LogFont lf;
    // A negative lfHeight asks for character height, not cell height: 9 points at 15 twips per
    // pixel give -180 / 15 = -12.
    lf.lfHeight = static_cast<int32_t>(RoundEven(-20.0 * target.FontSize / ScreenTwipsPerPixelY()));
    lf.lfEscapement = static_cast<int32_t>(RoundEven(angle * 10.0));
    lf.lfWeight = target.FontBold ? 700 : 400;
    lf.lfCharSet = target.FontCharset;
    lf.lfFaceName = target.FontName.left(31);
    return lf;
}

FontHandle SetFontAngle(ChartTarget& target, double angle, bool deleteOld)
{
    FontHandle previous = target.SelectFont(std::make_shared<const LogFont>(AngledLogFont(target, angle)));
    if (deleteOld)
        previous.reset();
    return previous;
}

void PrintTextInAngle(ChartTarget& target, double angle, const QString& text, double x, double y)
{
    FontHandle previous = SetFontAngle(target, angle, false);
    target.CurrentX = x;
    target.CurrentY = y;
    target.Print(text);
    target.SelectFont(std::move(previous));
}

int32_t DrawPolygon(ChartTarget& target, const std::vector<PolygonPoint>& points, int32_t count, int32_t first)
{
    if (count < 3)
        return 0;
    // The sign of first is tested before the cast, which would turn a negative index into a huge
    // one.
    if (first < 0 || static_cast<size_t>(first) >= points.size() ||
        static_cast<size_t>(first) + static_cast<size_t>(count) > points.size())
        throw std::out_of_range("polygon points outside the array");
    return target.Polygon(points.data() + first, count) ? 1 : 0;
}
