#include "results/DiagramPrintout.h"

#include "results/ResultsState.h"
#include "shell/Numbers.h"
#include "shell/SheetPrinting.h"

#include <QFileInfo>

namespace {

// The dry-bulb and wet-bulb columns of each point on the diagram templates.
struct PointColumns {
    int db, wb;
};
QVector<PointColumns> ColumnsOf(DiagramKind kind)
{
    constexpr int B = 2, D = 4, E = 5, G = 7, H = 8, J = 10, K = 11, M = 13, N = 14, P = 16;
    if (kind == DiagramKind::NoHum)
        return {{E, G}, {K, M}};
    return {{B, D}, {H, J}, {N, P}};
}

constexpr int kValueRow = 18;
constexpr int kTemperatureUnitRow = 19;
constexpr int kEnthalpyRow = 25;
constexpr int kEnthalpyUnitRow = 26;

} // namespace

QVector<DiagramPoint> DiagramPoints(const StudyState& s, DiagramKind kind)
{
    QVector<DiagramPoint> points = {{QLatin1Char('M'), s.MixDB, s.MixWB, s.MixH},
                                    {QLatin1Char('T'), s.CoilDB, s.CoilWB, s.CoilH}};
    if (kind == DiagramKind::Hum)
        points.append({QLatin1Char('S'), s.SupplyDB, s.SupplyWB, s.SupplyH});
    else if (kind == DiagramKind::Reh && s.NewReheat != 0)
        points.append({QLatin1Char('S'), s.NewSupplyDB, s.NewSupplyWB, s.NewSupplyH});
    else if (kind == DiagramKind::Reh)
        points.append({QLatin1Char('S'), s.SupplyDB, s.SupplyWB, s.SupplyH});
    return points;
}

DiagramTexts DiagramBoxTexts(const StudyState& s, const DiagramPoint& p)
{
    const float db = RoundTo(p.db, 1);
    const float wb = RoundTo(p.wb, 1);
    const float h = RoundTo(p.h, 2);
    // " [°F]" / " [°C]", and the enthalpy in the unit of the results window.
    const QString caption = PrintedEnthalpyCaption(s);
    if (ShownUnitCode(s) == kResultsEnglish)
        return {ToLocalDecimal(db) + QStringLiteral(" [°F]"), ToLocalDecimal(wb) + QStringLiteral(" [°F]"),
                ToLocalDecimal(h) + QLatin1Char(' ') + caption};
    return {ToLocalDecimal(db) + QStringLiteral(" [°C]"), ToLocalDecimal(wb) + QStringLiteral(" [°C]"),
            FormatNumber(PrintedEnthalpy(s, h), QStringLiteral("#,##0.000")) + QLatin1Char(' ') + caption};
}

QString DiagramTemplateName(DiagramKind kind)
{
    switch (kind) {
    case DiagramKind::Hum: return QStringLiteral("W_HU.xls");
    case DiagramKind::NoHum: return QStringLiteral("S_RN.xls");
    case DiagramKind::Reh: return QStringLiteral("S_RY.xls");
    }
    return {};
}

QVector<SheetWrite> DiagramCellMap(const StudyState& s, DiagramKind kind)
{
    QVector<SheetWrite> cells = {
        {QStringLiteral("B3"), QStringLiteral("Μελετητής : ") + PrintoutDesigner()},
        {QStringLiteral("B6"), s.StudyTitle.trimmed()},
    };
    auto at = [](int row, int col) { return platform::CellAddress({row, col}); };
    const bool english = ShownUnitCode(s) == kResultsEnglish;
    // The templates carry "[ °C ]" and "[Kcal/Kg]"; other units are written.
    const QString enthalpyCaption = PrintedEnthalpyCaption(s);
    const bool enthalpyCaptionWritten = enthalpyCaption != QLatin1String("[Kcal/Kg]");
    const QVector<DiagramPoint> points = DiagramPoints(s, kind);
    const QVector<PointColumns> columns = ColumnsOf(kind);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const DiagramPoint& p = points[i];
        const PointColumns c = columns[i];
        cells.append({at(kValueRow, c.db), static_cast<double>(p.db)});
        if (english)
            cells.append({at(kTemperatureUnitRow, c.db), QStringLiteral("[ °F ]")});
        cells.append({at(kValueRow, c.wb), static_cast<double>(p.wb)});
        if (english)
            cells.append({at(kTemperatureUnitRow, c.wb), QStringLiteral("[ °F ]")});
        cells.append({at(kEnthalpyRow, c.wb), PrintedEnthalpy(s, p.h)});
        if (enthalpyCaptionWritten)
            cells.append({at(kEnthalpyUnitRow, c.wb), enthalpyCaption});
    }
    return cells;
}

bool FillDiagramSheet(DiagramKind kind, platform::Sheet& sheet)
{
    if (!OpenPrintTemplate(DiagramTemplateName(kind), sheet))
        return false;
    for (const SheetWrite& w : DiagramCellMap(Study, kind))
        sheet.SetCell(w.cell, w.value);
    return true;
}

namespace {

void PrintDiagram(DiagramKind kind, int16_t& PrintMode, const QString& PrinterName, int16_t& Copies, QWidget* parent)
{
    platform::Sheet sheet;
    if (!FillDiagramSheet(kind, sheet))
        return;
    if (PrintMode == kPrintPreview || PrintMode == kPrintOut) {
        OutputSheet(sheet, PrintMode, PrinterName, Copies, DiagramDocumentName(kind), parent);
    }
    Study.Busy = 0;
}

} // namespace

QString DiagramDocumentName(DiagramKind kind)
{
    return PrintoutDocumentName(Study.FileName, Study.StudyTitle) + QLatin1Char('_')
           + QFileInfo(DiagramTemplateName(kind)).completeBaseName();
}

void Print_By_Excel_Hum(int16_t& PrintMode, QString& PrinterName, int16_t& Copies, QWidget* parent)
{
    PrintDiagram(DiagramKind::Hum, PrintMode, PrinterName, Copies, parent);
}

void Print_By_Excel_NoHum(int16_t& PrintMode, QString& PrinterName, int16_t& Copies, QWidget* parent)
{
    PrintDiagram(DiagramKind::NoHum, PrintMode, PrinterName, Copies, parent);
}

void Print_By_Excel_Reh(int16_t& PrintMode, QString& PrinterName, int16_t& Copies, QWidget* parent)
{
    PrintDiagram(DiagramKind::Reh, PrintMode, PrinterName, Copies, parent);
}
