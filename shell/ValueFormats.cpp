/*
 * Maps each quantity to one display pattern, from which both the shown text and the rounded number
 * are made.
 */
#include "shell/ValueFormats.h"

#include "shell/Numbers.h"

QString ShownPattern(Shown quantity)
{
    switch (quantity) {
    case Shown::Temperature: return QStringLiteral("0.00");
    case Shown::RelativeHumidity: return QStringLiteral("0.0");
    case Shown::Enthalpy: return QStringLiteral("#,##0.00");
    case Shown::AirFlow: return QStringLiteral("#,##0.0");
    case Shown::Power: return QStringLiteral("#,##0.00");
    case Shown::PowerKwOrTons: return QStringLiteral("#,##0.000");
    case Shown::Water: return QStringLiteral("#,##0.0");
    }
    return QStringLiteral("General");
}

QString ShownText(Shown quantity, double value) { return FormatNumber(value, ShownPattern(quantity)); }

double ShownNumber(Shown quantity, double value)
{
    // Rounds by way of the text, so a calculation gets the digits on screen: 21.456 as a
    // temperature gives 21.46. An unreadable text leaves the value unrounded.
    return ReadShownNumber(ShownText(quantity, value)).value_or(value);
}
