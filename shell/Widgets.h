// The controls of the windows, made one way: each carries its name as its
// object name (a test finds it with findChild), and boxes, captions and buttons
// look alike in every window.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// A right-aligned text box of `width` pixels (a number box, or a read-only
// value box of a results window).
QLineEdit* MakeValueBox(QWidget* parent, const char* name, int width, bool readOnly = false);

// A text box used as a caption (the unit captions): read-only, without frame,
// never focused. `transparent` also drops its panel, so only the text shows.
QLineEdit* MakeCaptionBox(QWidget* parent, const char* name, const QString& text, int width,
                          bool transparent = false);

// A label; `name` may be null for a label that nothing looks up.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text);

// A push button. With `autoDefault` false it never becomes the default button
// of a dialog by taking the focus (the study windows route Enter themselves).
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, bool autoDefault = true);
