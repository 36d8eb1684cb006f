// What the tests of the screens of high resolution measure on the chart
// window's pixels.
#pragma once

#include "chart/frmPsyDrawForm.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <ostream>

inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }

// The chart window's back colour.
inline constexpr QRgb kChartBack = 0xFFFFFFF0;

// The window's pixel (unrounded) of a chart point.
inline QPointF PixelOf(const frmPsyDrawForm& w, double x, double y)
{
    float x0, y0, x1, y1;
    w.PixelToChart(0, 0, x0, y0);
    w.PixelToChart(1, 1, x1, y1);
    return {(x - x0) / (x1 - x0), (y - y0) / (y1 - y0)};
}

// The width in device pixels of the dry-bulb line of `t` on `shot`, the
// window grabbed at `ratio`: on rows between the humidities `h0` and `h1`,
// the least count of pixels off the back colour within four device pixels
// of the line (other lines cross it here and there).
inline int DryBulbLineWidth(const frmPsyDrawForm& w, const QImage& shot, double ratio, double t, double h0, double h1)
{
    const int column = static_cast<int>(std::floor(PixelOf(w, t, 0).x() * ratio));
    int narrowest = 100;
    for (double h = h0; h <= h1; h += (h1 - h0) / 64) {
        const int row = static_cast<int>(std::floor(PixelOf(w, t, h).y() * ratio));
        int inked = 0;
        for (int x = column - 4; x <= column + 4; ++x)
            inked += shot.pixel(x, row) != kChartBack;
        narrowest = std::min(narrowest, inked);
    }
    return narrowest;
}

// Aligned blocks of 2 x 2 pixels in `area` of `image` whose pixels are not
// all alike: none at all where a drawing of half the resolution was enlarged.
inline int MixedBlocks(const QImage& image, const QRect& area)
{
    int mixed = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2)
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb p = image.pixel(x, y);
            mixed += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
        }
    return mixed;
}
