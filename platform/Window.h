// Placing windows and drawing the sunken edge.
#pragma once

class QWidget;
class QPainter;

namespace platform {

inline constexpr int kTwipsPerPixel = 15;   // at 96 dots per inch

// Places `window` so that it lands dyTwips + 200 twips below and dxTwips to
// the right of the place that centres it on the primary screen.
void CenterWindow(QWidget& window, int dyTwips = 0, int dxTwips = 0);

// Draws a sunken 3-D edge (sunken outer and inner border) along the four
// sides of the widget's client rectangle. Call it from paintEvent.
void DrawSunkenEdge(QWidget& widget);

} // namespace platform
