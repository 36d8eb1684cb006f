#include "ChartReadout.h"

#include "shell/Numbers.h"

#include <cmath>

ChartReadoutValues ReadOutValues(PsyDrawModule& m, float x, float y)
{
    clsDataPoints& data = *m.ChartData;
    const double X = x, Y = y;
    const double k = data.TempVsAbsHum();
    const int32_t minT = data.MinTemp(), maxT = data.MaxTemp();
    ChartReadoutValues v;
    v.DryBulb = X;
    v.AbsHum = Y;

    // Wet bulb: between the two wet-bulb lines around the point's zero-humidity intercept.
    const double t0 = X - Y * k;
    if (Y >= 0 && t0 >= data.Point(static_cast<int16_t>(minT)).TempX0()) {
        double p = data.Point(static_cast<int16_t>(minT)).TempX0();
        for (int32_t i = minT + 1; i <= maxT; ++i) {
            const double xi = data.Point(static_cast<int16_t>(i)).TempX0();
            if (xi > t0) {
                v.WetBulb = i - (xi - t0) / (xi - p);
                break;
            }
            p = xi;
        }
    }

    // Enthalpy: the constant-enthalpy line through the point meets the scale.
    const double t1 = X - Y * k;
    v.Enthalpy = ((t1 - m.EnthScaleX0) / (1 - k / m.EnthScaleSlope) + m.EnthScaleX0 - m.EnthScaleZeroX) *
                 m.EnthScalePerX;

    // Relative humidity: between the curves of the whole tens around the point.
    if (minT <= X && X < maxT && Y > 0) {
        const auto i = static_cast<int32_t>(std::floor(X));
        const double f = X - i;
        double lower[11], upper[11];
        {
            clsDataPoint& row = data.Point(static_cast<int16_t>(i));
            for (int16_t j = 0; j <= 10; ++j)
                lower[j] = row.AbsHum(j);
        }
        {
            clsDataPoint& row = data.Point(static_cast<int16_t>(i + 1));
            for (int16_t j = 0; j <= 10; ++j)
                upper[j] = row.AbsHum(j);
        }
        const double wsat = (1 - f) * lower[10] + f * upper[10];
        if (!(static_cast<float>(wsat) < y)) {
            double wup = wsat;
            for (int j = 9; j >= 0; --j) {
                const double wj = j == 0 ? 0.0 : (1 - f) * lower[j] + f * upper[j];
                if (static_cast<float>(wj) <= y) {
                    v.RelHum = wup > wj ? 10 * (j + (Y - wj) / (wup - wj)) : 10.0 * j;
                    break;
                }
                wup = wj;
            }
        }
    }
    return v;
}

ChartReadoutTexts ReadOutTexts(const ChartReadoutValues& v)
{
    static const QString dashes = QStringLiteral("---");
    const QString one = QStringLiteral("0.0");
    ChartReadoutTexts t;
    t.TempD = FormatNumber(v.DryBulb, one);
    t.TempW = v.WetBulb ? FormatNumber(*v.WetBulb, one) : dashes;
    t.AbsHum = FormatNumber(v.AbsHum, one);
    t.Enth = FormatNumber(v.Enthalpy, one);
    t.RelHum = v.RelHum ? FormatNumber(*v.RelHum, QStringLiteral("0")) + QLatin1Char('%') : dashes;
    return t;
}
