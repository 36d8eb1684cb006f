// The controls of the windows, made one way: each carries its name as its
// object name (a test finds it with findChild), and boxes, captions and buttons
// look alike in every window.
#pragma once

#include <QString>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The widest number a value box must show whole: the largest load the checks
// admit, with thousands separators, a sign and the most decimals shown.
inline const QString kWidestNumberText = QStringLiteral("-999,999,999.000");

// The widest value a result box must show whole: the powers and air flows a
// calculation gives for the largest loads and fresh air the checks admit
// (loads of 999,999,999 RT, switched to Btu/h, give coil capacities, reheats
// and flows of some 10^13), with a digit to spare, a sign and two decimals
// (the three decimals of kW and RT come with values a thousand times smaller).
inline const QString kWidestResultText = QStringLiteral("-999,999,999,999,999.00");

// The width a box needs to show `text` whole, frame and margins included.
int WidthToShow(const QLineEdit* box, const QString& text);

// A right-aligned text box (a number box, or a read-only value box of a
// results window), `width` pixels wide and never narrower than the widest
// number a box can show.
QLineEdit* MakeValueBox(QWidget* parent, const char* name, int width, bool readOnly = false);

// A read-only, right-aligned box that shows a computed value: `width`
// pixels wide and never narrower than the widest result text.
QLineEdit* MakeResultBox(QWidget* parent, const char* name, int width);

// A text box used as a caption (the unit captions): read-only, without frame,
// never focused. `transparent` also drops its panel, so only the text shows.
QLineEdit* MakeCaptionBox(QWidget* parent, const char* name, const QString& text, int width,
                          bool transparent = false);

// A label; `name` may be null for a label that nothing looks up.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text);

// A label for a file name or a folder path, on one line. It never asks for
// more than half the screen's width, and never needs more room than a few
// letters, so a long name cannot widen its window: a text too long for the
// room it gets is shown with its middle left out ("…"), and whole in its
// tooltip. Its text() stays the whole name.
QLabel* MakeNameLabel(QWidget* parent, const char* name);

// A push button. With `autoDefault` false it never becomes the default button
// of a dialog by taking the focus (the study windows route Enter themselves).
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, bool autoDefault = true);

// A title box (the study title, the process title) takes only what its file
// can hold. A typed key with a character that TitleCharRefused names is
// refused (TitleKeyRefused, for the box's key filter), and a pasted or
// dropped text is cleaned of them (KeepTitleBoxStorable, on textEdited), the
// cursor keeping its place in the text around it.
bool TitleKeyRefused(const QKeyEvent& key);
void KeepTitleBoxStorable(QLineEdit& box);
