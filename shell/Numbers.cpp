#include "Numbers.h"

#include "StudyState.h"
#include "TextRecords.h"
#include "platform/CodePage1253.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The separator characters of the study state. Before they are learnt the
// plain separators ("," thousands, "." decimal) stand in.
QChar SeparatorChar(const QString& text, int16_t code, QChar fallback)
{
    if (!text.isEmpty())
        return text.at(0);
    if (code > 0) {
        const QString fromCode = code < 256 ? platform::FromCp1253(QByteArray(1, char(code)))
                                            : QString(QChar(char16_t(code)));
        if (!fromCode.isEmpty())
            return fromCode.at(0);
    }
    return fallback;
}

QChar DecimalChar() { return SeparatorChar(Study.DecimalSep, Study.DecimalSepCode, u'.'); }
QChar ThousandsChar() { return SeparatorChar(Study.ThousandsSep, Study.ThousandsSepCode, u','); }

bool IsBlankChar(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Whether a plain number text that the conversion finds out of range is too
// large (rather than too small, which reads as 0): its decimal order, the
// digits before the point (or minus the zeros after it) plus the exponent, is
// positive.
bool BeyondLargest(const QByteArray& number)
{
    const qsizetype e = number.indexOf('E');
    const QByteArray mantissa = number.left(e < 0 ? number.size() : e);
    long long order = 0;
    bool nonZero = false, point = false;
    for (const char c : mantissa) {
        if (c == '.') {
            point = true;
        } else if (c >= '1' && c <= '9') {
            nonZero = true;
            if (point)
                break;
            ++order;
        } else if (c == '0') {
            if (nonZero && !point)
                ++order;
            else if (point && !nonZero)
                --order;
        }
    }
    if (e >= 0) {
        QByteArray exponent = number.mid(e + 1);
        const bool negative = exponent.startsWith('-');
        if (exponent.startsWith('-') || exponent.startsWith('+'))
            exponent.remove(0, 1);
        long long value = 0;
        const auto [ptr, ec] = std::from_chars(exponent.constData(), exponent.constData() + exponent.size(), value);
        if (ec == std::errc::result_out_of_range)
            return !negative;   // an exponent beyond any order decides alone
        order += negative ? -value : value;
    }
    return order > 0;
}

// The value of a plain number text ("-12.5", "1.5E-07") with "." as its point
// whatever the C library's locale: the application object takes the user's
// locale at start, and under a Greek one the C conversions read "." as no
// point at all. Out of range or unreadable: 0; `tooLarge` (when given) is set
// for a number beyond the largest double.
double PlainNumber(const QByteArray& number, bool* tooLarge)
{
    const char* begin = number.constData();
    const char* end = begin + number.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && tooLarge)
        *tooLarge = BeyondLargest(number);
    if (ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// The number at the start of the text in the invariant form: blanks, tabs and
// line feeds are skipped wherever they stand; an optional sign, digits with at
// most one '.', an optional exponent (E or D). No digit read gives 0.
double LeadingNumber(const QString& text, bool* tooLarge)
{
    QByteArray number;
    enum class Stage { Sign, Mantissa, ExpSign, ExpDigits } stage = Stage::Sign;
    bool point = false, digits = false, expDigits = false;
    for (const QChar c : text) {
        if (IsBlankChar(c))
            continue;
        const char ch = c.unicode() < 128 ? char(c.unicode()) : '\0';
        const bool isDigit = ch >= '0' && ch <= '9';
        if (stage == Stage::Sign) {
            stage = Stage::Mantissa;
            if (ch == '-' || ch == '+') {
                number += ch;
                continue;
            }
        }
        if (stage == Stage::Mantissa) {
            if (isDigit) {
                number += ch;
                digits = true;
            } else if (ch == '.' && !point) {
                number += ch;
                point = true;
            } else if ((ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd') && digits) {
                number += 'E';
                stage = Stage::ExpSign;
            } else {
                break;
            }
            continue;
        }
        if (stage == Stage::ExpSign) {
            stage = Stage::ExpDigits;
            if (ch == '-' || ch == '+') {
                number += ch;
                continue;
            }
        }
        if (!isDigit)
            break;
        number += ch;
        expDigits = true;
    }
    if (!digits)
        return 0.0;
    if (stage != Stage::Mantissa && !expDigits)   // "12E" or "12E-": the exponent is empty
        number.truncate(number.indexOf('E'));
    return PlainNumber(number, tooLarge);
}

// A number in the exponent form that ToLocalDecimal writes, with the regional
// decimal separator as its point ("1,5E+15", "-4,85787514E-33"): digits, a
// fraction after the separator, and an exponent (E or D, an optional sign,
// digits), blanks around it allowed. A mixed text of any other form is no
// such number. The leading-number reading would stop at a decimal comma and
// read such a text as its whole part alone.
// Every run of digits is taken whole (possessive), never given back digit by
// digit to the parts after it: the form is decided in one pass over the
// text, and a long run of digits that ends in no exponent ("999…9x") is
// refused at once rather than tried at each of its lengths. A run given back
// could only leave a digit where the separator stands, which is no such
// number either.
std::optional<double> RegionalExponentNumber(const QString& text, QChar decimal, bool* tooLarge)
{
    static const QRegularExpression form(QStringLiteral("^(-?[0-9]++)(?:(.)([0-9]++))?[EeDd]([-+]?[0-9]++)$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch() || (m.hasCaptured(2) && m.captured(2) != QString(decimal)))
        return std::nullopt;
    QString number = m.captured(1);
    if (m.hasCaptured(3))
        number += u'.' + m.captured(3);
    number += u'E' + m.captured(4);
    return PlainNumber(number.toLatin1(), tooLarge);
}

// The whole text read under the regional separators: thousands separators in
// the whole part are skipped, one minus sign may stand first or last. A text
// the conversion refuses gives 0.
double RegionalNumber(const QString& text, QChar decimal, QChar thousands, bool* tooLarge)
{
    QString body = text;
    bool negative = false;
    if (body.startsWith(u'-')) {
        negative = true;
        body.remove(0, 1);
    } else if (body.endsWith(u'-')) {
        negative = true;
        body.chop(1);
    }
    QByteArray number;
    bool point = false, digits = false;
    for (const QChar c : body) {
        if (c == decimal && !point) {
            number += '.';
            point = true;
        } else if (c == thousands && !point) {
            continue;
        } else if (c >= u'0' && c <= u'9') {
            number += char(c.unicode());
            digits = true;
        } else {
            return 0.0;   // a second sign, a misplaced separator
        }
    }
    if (!digits)
        return 0.0;
    const double value = PlainNumber(number, tooLarge);
    return negative ? -value : value;
}

// The value's decimal digits in its short form: `significant` digits,
// rounded to nearest, as whole part and fraction without a sign.
struct DecimalDigits {
    QString whole;
    QString fraction;
};

DecimalDigits ToDecimalDigits(double magnitude, int significant)
{
    DecimalDigits out;
    if (magnitude == 0.0)
        return out;
    const QString e = QString::number(magnitude, 'e', significant - 1);   // d.ddde+XX
    const qsizetype ePos = e.indexOf(u'e');
    QString mantissa = e.left(ePos);
    mantissa.remove(u'.');
    const int exponent = e.mid(ePos + 1).toInt();
    if (exponent >= 0) {
        if (mantissa.size() < exponent + 1)
            mantissa += QString(exponent + 1 - mantissa.size(), u'0');
        out.whole = mantissa.left(exponent + 1);
        out.fraction = mantissa.mid(exponent + 1);
    } else {
        out.fraction = QString(-exponent - 1, u'0') + mantissa;
    }
    while (out.fraction.endsWith(u'0'))
        out.fraction.chop(1);
    return out;
}

// Rounds the digits half away from zero to `decimals` decimals.
void RoundDigits(DecimalDigits& d, int decimals)
{
    if (d.fraction.size() <= decimals)
        return;
    const bool up = d.fraction.at(decimals) >= u'5';
    d.fraction.truncate(decimals);
    if (!up)
        return;
    QString all = d.whole + d.fraction;
    qsizetype i = all.size() - 1;
    for (; i >= 0; --i) {
        if (all[i] == u'9') {
            all[i] = u'0';
        } else {
            all[i] = QChar(all[i].unicode() + 1);
            break;
        }
    }
    if (i < 0)
        all.prepend(u'1');
    d.whole = all.left(all.size() - decimals);
    d.fraction = all.right(decimals);
}

QString FormatDigits(double value, int significant, const QString& pattern)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const qsizetype pointPos = pattern.indexOf(u'.');
    const QString wholePattern = pointPos < 0 ? pattern : pattern.left(pointPos);
    const QString fractionPattern = pointPos < 0 ? QString() : pattern.mid(pointPos + 1);
    const bool grouping = wholePattern.contains(u',');
    const int minWhole = int(wholePattern.count(u'0'));
    const int minFraction = int(fractionPattern.count(u'0'));
    const int maxFraction = minFraction + int(fractionPattern.count(u'#'));

    DecimalDigits d = ToDecimalDigits(std::fabs(value), significant);
    RoundDigits(d, maxFraction);

    QString whole = d.whole;
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    QString fraction = d.fraction;
    while (fraction.size() > minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);
    const bool isZero = whole.isEmpty()
                        && std::all_of(fraction.cbegin(), fraction.cend(), [](QChar c) { return c == u'0'; });
    if (whole.size() < minWhole)
        whole.prepend(QString(minWhole - whole.size(), u'0'));
    if (fraction.size() < minFraction)
        fraction += QString(minFraction - fraction.size(), u'0');

    if (grouping) {
        const QChar sep = ThousandsChar();
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, sep);
    }
    QString out = (value < 0 && !isZero) ? QStringLiteral("-") : QString();
    out += whole;
    if (!fraction.isEmpty())
        out += DecimalChar() + fraction;
    return out;
}

QString LocalFromShortForm(QByteArray text)
{
    // The short form has no zero before the point: 0.5 -> ".5".
    if (text.startsWith("0."))
        text.remove(0, 1);
    else if (text.startsWith("-0."))
        text.remove(1, 1);
    const QString s = QString::fromLatin1(text).trimmed();
    qsizetype split = s.indexOf(u'.');
    if (split < 0)
        split = s.indexOf(u',');
    if (split < 0)
        return s;
    const QString fraction = s.mid(split + 1);
    if (fraction.isEmpty())
        return s.left(split);
    return s.left(split) + DecimalChar() + fraction;
}

} // namespace

void CountDecimalSeparators(const QString& text)
{
    const qsizetype count = text.count(DecimalChar());
    if (count >= 2)
        Study.ErrorCode = int16_t(qMin<qsizetype>(count, 32767));
}

double ParseNumber(const QString& text, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    CountDecimalSeparators(text);
    if (Study.ErrorCode > 1) {
        Study.ErrorCode = 0;
        return 0.0;
    }
    const QChar decimal = DecimalChar();
    const QChar thousands = ThousandsChar();
    const QString trimmed = text.trimmed();

    int good = 0, bad = 0;
    bool mixed = false;
    if (!trimmed.isEmpty()) {
        for (const QChar c : text) {
            if ((c >= u'0' && c <= u'9') || c == decimal || c == thousands || c == u'-')
                ++good;
            else
                ++bad;
            if (good > 0 && bad > 0) {
                mixed = true;
                break;
            }
        }
    }
    if (text == QString(decimal) || text == QStringLiteral("-"))
        mixed = true;

    if (text == QStringLiteral("----"))
        return kDashesValue;
    if (trimmed.isEmpty())
        return 0.0;
    if (good == 0 && bad > 0)
        return 0.0;
    if (mixed) {
        if (const std::optional<double> exponentForm = RegionalExponentNumber(text, decimal, tooLarge))
            return *exponentForm;
        return LeadingNumber(text, tooLarge);
    }
    return RegionalNumber(text, decimal, thousands, tooLarge);
}

QString ToLocalDecimal(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    return LocalFromShortForm(FormatRecordDouble(value));
}

QString ToLocalDecimal(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0");
    return LocalFromShortForm(FormatRecordSingle(value));
}

QString RemoveThousandsSeparators(const QString& text)
{
    QString out = text;
    out.remove(ThousandsChar());
    return out;
}

std::optional<double> ReadShownNumber(const QString& text)
{
    QString c = RemoveThousandsSeparators(text);
    c.replace(DecimalChar(), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

float RoundTo(float value, int16_t decimals)
{
    // Counts outside 0..9 have no 32-bit power of ten (and a negative count
    // would divide by zero); they are held to that range.
    const int count = qBound(0, int(decimals), 9);
    int32_t p = 1;
    for (int i = 0; i < count; ++i)
        p *= 10;
    const double widened = static_cast<double>(value);
    const double rounded = std::floor(widened * p + 0.5) / p;
    return static_cast<float>(rounded);
}

void SelectActiveText()
{
    platform::ProcessEvents();
    QWidget* focused = QApplication::focusWidget();
    QLineEdit* edit = qobject_cast<QLineEdit*>(focused);
    if (!edit) {
        if (auto* combo = qobject_cast<QComboBox*>(focused))
            edit = combo->lineEdit();
    }
    if (!edit)
        return;
    edit->setSelection(0, int(edit->text().trimmed().size()));
}

QString FormatWithLocale2500(const QLocale& locale)
{
    // Built by hand: the pattern always groups, while some locales leave a
    // four-digit number ungrouped.
    return QStringLiteral("2") + locale.groupSeparator() + QStringLiteral("500")
           + locale.decimalPoint() + QStringLiteral("0");
}

void LearnRegionalSeparators(const QLocale& locale)
{
    const QString text = FormatWithLocale2500(locale);
    auto code = [](QChar c) {
        const int cp = platform::Cp1253Code(c);
        return int16_t(cp >= 0 ? cp : qMin<int>(c.unicode(), 32767));
    };
    const QChar thousands = text.size() > 1 ? text.at(1) : QChar(u',');
    const QChar decimal = text.size() > 5 ? text.at(5) : QChar(u'.');
    Study.ThousandsSep = QString(thousands);
    Study.DecimalSep = QString(decimal);
    Study.ThousandsSepCode = code(thousands);
    Study.DecimalSepCode = code(decimal);
}

QString FormatNumber(double value, const QString& pattern) { return FormatDigits(value, 15, pattern); }

QString FormatNumber(float value, const QString& pattern)
{
    return FormatDigits(static_cast<double>(value), 7, pattern);
}
