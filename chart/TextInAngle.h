// Text at any angle and filled polygons on a chart target. The rotated font
// is built from the target's own font and selected into its device context.
#pragma once

#include "chart/ChartTarget.h"

#include <vector>

// Builds the logical font of the target's current font at `angle` degrees
// (counter-clockwise): character height round(-20 * FontSize / the screen's
// twips per pixel), escapement round(angle * 10), the font's weight, character
// set and face name. Rounding is to the nearest whole number, halves to even.
LogFont AngledLogFont(const ChartTarget& target, double angle);

// Creates the angled font, selects it into the target and returns the font
// selected before. With `deleteOld` the previous font is dropped and an empty
// handle is returned.
FontHandle SetFontAngle(ChartTarget& target, double angle, bool deleteOld);

// Prints `text` at (x, y) (user scale) in the target's font turned by `angle`
// degrees; the target's font selection is as it was afterwards.
void PrintTextInAngle(ChartTarget& target, double angle, const QString& text, double x, double y);

// Fills the closed polygon of the `count` points from index `first` with the
// target's pen and brush. Returns 0 and draws nothing when count < 3; throws
// std::out_of_range when the points do not lie within the array.
int32_t DrawPolygon(ChartTarget& target, const std::vector<PolygonPoint>& points, int32_t count, int32_t first);
