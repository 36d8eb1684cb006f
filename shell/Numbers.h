// Numbers in the regional format: reading number texts typed by the user,
// writing numbers back with the regional separators, rounding for display and
// the one display formatter used by every window.
//
// The separators are those of the study state (Study.ThousandsSep,
// Study.DecimalSep and their codes), learnt once at start-up.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QLocale;

// The number in a text typed in the regional format. Empty, blank and
// unreadable texts give 0; "----" gives -1202; a text with two or more decimal
// separators gives 0. A value of Study.ErrorCode above 1 left by an earlier
// check also makes the result 0; ErrorCode is 0 afterwards in both cases.
// A number beyond the largest double gives 0 as well; `tooLarge`, when given,
// tells it apart from a text that is no number, so that a box can refuse it
// as too large instead of taking it as 0.
double ParseNumber(const QString& text, bool* tooLarge = nullptr);

// Sets Study.ErrorCode to the number of regional decimal separators in the
// text when there are two or more; leaves it alone otherwise.
void CountDecimalSeparators(const QString& text);

// The value in its short form (up to 15 significant digits; 7 for a float)
// with the regional decimal separator: 0.5 -> ",5", 12 -> "12".
QString ToLocalDecimal(double value);
QString ToLocalDecimal(float value);
inline QString ToLocalDecimal(int value) { return ToLocalDecimal(static_cast<double>(value)); }

// The text without any regional thousands separator.
QString RemoveThousandsSeparators(const QString& text);

// The number a text written with the regional separators reads ("1,234.57"
// -> 1234.57), without ParseNumber's marks and side effects; none when the
// text is no number.
std::optional<double> ReadShownNumber(const QString& text);

// The float rounded half up (towards plus infinity) to `decimals` decimals
// (0 to 9), computed in double precision on the exact float value.
float RoundTo(float value, int16_t decimals);

// Selects, in the focused text box, as many leading characters as its text has
// without leading and trailing blanks. Call from a number box's focus handler.
void SelectActiveText();

// Learns the regional separators from 2500 formatted with "#,##0.0" in
// `locale`: the 2nd character is the thousands, the 6th the decimal separator.
void LearnRegionalSeparators(const QLocale& locale);

// The text of 2500 formatted with "#,##0.0" in `locale` (e.g. "2.500,0").
QString FormatWithLocale2500(const QLocale& locale);

// Formats a number for display with a pattern such as "#,##0.0", "#,#00.0",
// "0.00", "#,##0.##" or "0.0": '0' a digit always shown, '#' a digit shown
// when significant, ',' grouping by thousands, '.' the decimal point. The
// output uses the regional separators of the study state. Rounding is half
// away from zero on the value's decimal digits (15 significant for a double,
// 7 for a float); a whole number with only optional decimals ("#,##0.##")
// gets no dangling decimal separator; a result that rounds to zero carries no
// minus sign.
QString FormatNumber(double value, const QString& pattern);
QString FormatNumber(float value, const QString& pattern);
inline QString FormatNumber(int value, const QString& pattern)
{
    return FormatNumber(static_cast<double>(value), pattern);
}
