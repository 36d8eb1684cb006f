// Placing windows and drawing the sunken edge.
#pragma once

#include <QRect>

class QWidget;
class QPainter;

namespace platform {

inline constexpr int kTwipsPerPixel = 15;   // at 96 dots per inch

// Places `window` so that it lands dyTwips + 200 twips below and dxTwips to
// the right of the place that centres it on the screen, and always whole on
// the screen: a window that would reach past an edge is moved back inside
// (one larger than the screen keeps its top left corner on it). A window not
// shown yet, whose layout has not given it its size, is placed again when it
// is first shown, with the size it has then.
void CenterWindow(QWidget& window, int dyTwips = 0, int dxTwips = 0);

// Where `window` lands by CenterWindow on a screen whose free area is `area`.
QPoint CenteredPosition(const QRect& area, const QSize& window, int dyTwips = 0, int dxTwips = 0);

// The free area of the screen windows are placed on (the primary screen's
// area less the panels); tests may set another one (an empty rect goes back
// to the real screen).
QRect ScreenArea();
void SetScreenArea(const QRect& area);

// Draws a sunken 3-D edge (sunken outer and inner border) along the four
// sides of the widget's client rectangle. Call it from paintEvent.
void DrawSunkenEdge(QWidget& widget);

} // namespace platform
