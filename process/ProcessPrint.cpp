/*
 * Works out a printout as a plain list of cells, each an address, a value and perhaps a number
 * format, and leaves the writing to the caller. ProcessCellMap appends the texts first, then the
 * unit captions, the two air states and the loads. An unknown unit flag ends the list after the
 * texts, and English units end it with loads taken straight from the value set. Metric loads join
 * two sources: size from the stored loads, sign from the value set.
 */
#include "ProcessPrint.h"

namespace process {

QString ProcessHeading(float initialDB, float finalDB)
{
    // Equal dry bulbs count as summer, as they do in SeasonWord.
    return initialDB >= finalDB ? QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Καλοκαιριού")
                                : QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Χειμώνα");
}

QVector<ProcessCell> ProcessCellMap(const ProcessPrintout& p)
{
    QVector<ProcessCell> cells;
    // A cell put without a format carries an empty one, which means that the printout sets none.
    auto put = [&](const char* at, const QVariant& value, const QString& format = {}) {
        cells.append({QString::fromLatin1(at), value, format});
    };
    auto number = [](float v) { return QVariant(static_cast<double>(v)); };
    const ValueSet& v = p.Values;

    put("A2", p.Designer);
    put("A5", p.Title);
    put("A9", ProcessHeading(v[kDBin], v[kDBout]));
    if (p.MetricFlag != -1 && p.MetricFlag != 0)
        return cells;
    const bool metric = p.MetricFlag == -1;

    // Captions first: the English ones, and the metric enthalpy unit.
    if (!metric) {
        put("C12", QStringLiteral(" [CFM]"));
        for (const char* at : {"C15", "C16", "C22", "C23"})
            put(at, QStringLiteral(" [°F]"));
        put("C18", QStringLiteral(" [Grains/Lib]"));
        put("C25", QStringLiteral(" [Grains/Lib]"));
        put("C19", QStringLiteral(" [Btu/Lib]"));
        put("C26", QStringLiteral(" [Btu/Lib]"));
    } else {
        // Each state has its own enthalpy unit, so one may read kJ while the other reads kcal.
        put("C19", p.InitialEnthalpyKJ ? QStringLiteral(" [KJ/Kg]") : QStringLiteral(" [Kcal/Kg]"));
        put("C26", p.FinalEnthalpyKJ ? QStringLiteral(" [KJ/Kg]") : QStringLiteral(" [Kcal/Kg]"));
    }

    put("B12", number(v[kFlow]));
    put("B15", number(v[kDBin]));
    put("B16", number(v[kWBin]));
    put("B17", number(v[kRHin]));
    put("B18", number(v[kWin]));
    // In kJ the box's text goes out as it stands, because the value set holds the enthalpy in
    // kcal/kg.
    put("B19", metric && p.InitialEnthalpyKJ ? QVariant(p.InitialEnthalpyText) : number(v[kHin]));
    put("B22", number(v[kDBout]));
    put("B23", number(v[kWBout]));
    put("B24", number(v[kRHout]));
    put("B25", number(v[kWout]));
    put("B26", metric && p.FinalEnthalpyKJ ? QVariant(p.FinalEnthalpyText) : number(v[kHout]));

    if (!metric) {
        for (const char* at : {"C28", "C29", "C30"})
            put(at, QStringLiteral(" [Btu/h]"));
        const QString format = QStringLiteral("#,##0");
        put("B28", number(v[kSens]), format);
        put("B29", number(v[kLat]), format);
        put("B30", static_cast<double>(v[kSens]) + v[kLat], format);
        return cells;
    }

    // The loads in the window's load unit, with the sign of the process.
    QString caption;
    if (p.LoadInKcal != -1 && p.LoadInWatt == -1)
        caption = QStringLiteral(" [Watts]");
    else if (p.LoadInKcal != -1 && p.LoadInWatt != -1 && p.LoadInKW == -1)
        caption = QStringLiteral(" [Kw]");
    // With no caption chosen, C28 to C30 are left out of the list.
    if (!caption.isEmpty())
        for (const char* at : {"C28", "C29", "C30"})
            put(at, caption);
    // The first flag that is not 0 wins: flags 0, -1, 0 give watts.
    const bool kcal = p.LoadInKcal != 0, watt = !kcal && p.LoadInWatt != 0, kw = !kcal && !watt && p.LoadInKW != 0;
    if (!kcal && !watt && !kw) {
        for (const char* at : {"B28", "B29", "B30"})
            put(at, 0.0);
        return cells;
    }
    const float sens = kcal ? p.Sens.Kcal : watt ? p.Sens.Watt : p.Sens.KW;
    const float lat = kcal ? p.Lat.Kcal : watt ? p.Lat.Watt : p.Lat.KW;
    // A stored 0.58 kW prints as -0.58 when the sensible load in the value set is negative.
    const double signedSens = v[kSens] < 0 ? -double(sens) : double(sens);
    const double signedLat = v[kLat] < 0 ? -double(lat) : double(lat);
    const QString format = kw ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
    put("B28", static_cast<double>(static_cast<float>(signedSens)), format);
    put("B29", static_cast<double>(static_cast<float>(signedLat)), format);
    // The total adds the unrounded loads: 1.004 and 1.004 kW would show as 1.00 and 1.00, with
    // 2.01 below.
    put("B30", static_cast<double>(static_cast<float>(signedSens)) + static_cast<float>(signedLat), format);
    return cells;
}

} // namespace process
