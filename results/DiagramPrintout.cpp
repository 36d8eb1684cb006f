/*
 * Turns the study state into the points of a temperature diagram, and those into window texts or
 * into cells of a spreadsheet template. DiagramPoints feeds both, so screen and paper show the
 * same states. For a printout, PrintDiagram has FillDiagramSheet open the template and write the
 * cell map, then passes the sheet on for output. The functions that work out points, texts and
 * cells take the state as an argument, while filling, naming and printing read the global Study.
 */
#include "results/DiagramPrintout.h"

#include "results/ResultsState.h"
#include "results/ResultsUnits.h"
#include "shell/Numbers.h"
#include "shell/SheetPrinting.h"

#include <QFileInfo>

namespace {

// The dry-bulb and wet-bulb columns of each point on the diagram templates.
struct PointColumns {
    int db, wb;
};
// One column pair for each point, in the order of DiagramPoints. The two lists are matched by
// index, so a point added there needs a pair here, or the lookup runs past the end.
QVector<PointColumns> ColumnsOf(DiagramKind kind)
{
    // Column numbers count from A = 1, so E is 5 and P is 16.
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
    // After a new supply temperature the unit runs with the new coil leaving
    // point and supply state (the mixing point is already that of its flow).
    const bool raised = NewSupplyHeld(s);
    // M and T are present in every diagram and keep these places: the replacement below addresses
    // T as index 1, and the column pairs follow the same order.
    QVector<DiagramPoint> points = {{QLatin1Char('M'), s.MixDB, s.MixWB, s.MixH}, {QLatin1Char('T'), s.CoilDB, s.CoilWB, s.CoilH}};
    if (raised)
        points[1] = {QLatin1Char('T'), s.NewCoilDB, s.NewCoilWB, s.NewCoilH};
    // NoHum matches no branch and stays at two points. Hum takes the plain supply state even when
    // a new supply temperature is held.
    if (kind == DiagramKind::Hum)
        points.append({QLatin1Char('S'), s.SupplyDB, s.SupplyWB, s.SupplyH});
    else if (kind == DiagramKind::Reh && raised)
        points.append({QLatin1Char('S'), s.NewSupplyDB, s.NewSupplyWB, s.NewSupplyH});
    else if (kind == DiagramKind::Reh)
        points.append({QLatin1Char('S'), s.SupplyDB, s.SupplyWB, s.SupplyH});
    return points;
}

DiagramTexts DiagramBoxTexts(const StudyState& s, const DiagramPoint& p)
{
    // Each value reads as the results window shows it, with its unit.
    const QString degrees = ShownUnitCode(s) == kResultsEnglish ? QStringLiteral(" [°F]") : QStringLiteral(" [°C]");
    // Temperatures are taken as held and only their label follows the unit code. The enthalpy goes
    // through PrintedEnthalpy first, and its caption comes from the matching function.
    return {ShownText(Shown::Temperature, p.db) + degrees, ShownText(Shown::Temperature, p.wb) + degrees,
            ShownText(Shown::Enthalpy, PrintedEnthalpy(s, p.h)) + QLatin1Char(' ') + PrintedEnthalpyCaption(s)};
}

QString DiagramTemplateName(DiagramKind kind)
{
    switch (kind) {
    case DiagramKind::Hum: return QStringLiteral("W_HU.xls");
    case DiagramKind::NoHum: return QStringLiteral("S_RN.xls");
    case DiagramKind::Reh: return QStringLiteral("S_RY.xls");
    }
    // Reached only by a value outside the three kinds.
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
    // With kcal/kg the template's own caption is right and its cell is left alone.
    const bool enthalpyCaptionWritten = enthalpyCaption != QLatin1String("[Kcal/Kg]");
    const QVector<DiagramPoint> points = DiagramPoints(s, kind);
    const QVector<PointColumns> columns = ColumnsOf(kind);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const DiagramPoint& p = points[i];
        const PointColumns c = columns[i];
        const QString temperature = ShownPattern(Shown::Temperature);
        // The value goes in as an unrounded number with its pattern beside it, not as finished
        // text as in DiagramBoxTexts.
        cells.append({at(kValueRow, c.db), static_cast<double>(p.db), temperature});
        if (english)
            cells.append({at(kTemperatureUnitRow, c.db), QStringLiteral("[ °F ]")});
        cells.append({at(kValueRow, c.wb), static_cast<double>(p.wb), temperature});
        if (english)
            cells.append({at(kTemperatureUnitRow, c.wb), QStringLiteral("[ °F ]")});
        // The enthalpy has no column of its own and stands in the wet-bulb column: for M of the
        // Hum diagram that is row 25, column 4.
        cells.append({at(kEnthalpyRow, c.wb), PrintedEnthalpy(s, p.h), ShownPattern(Shown::Enthalpy)});
        if (enthalpyCaptionWritten)
            cells.append({at(kEnthalpyUnitRow, c.wb), enthalpyCaption});
    }
    return cells;
}

bool FillDiagramSheet(DiagramKind kind, platform::Sheet& sheet)
{
    // Without a template nothing is written, and the caller must not go on to output.
    if (!OpenPrintTemplate(DiagramTemplateName(kind), sheet))
        return false;
    WriteSheetCells(sheet, DiagramCellMap(Study, kind));
    return true;
}

namespace {

void PrintDiagram(DiagramKind kind, int16_t& PrintMode, const QString& PrinterName, int16_t& Copies, QWidget* parent)
{
    platform::Sheet sheet;
    if (!FillDiagramSheet(kind, sheet))
        return;
    // Another mode still fills the sheet but sends it nowhere.
    if (PrintMode == kPrintPreview || PrintMode == kPrintOut) {
        OutputSheet(sheet, PrintMode, PrinterName, Copies, DiagramPdfPath(kind), parent);
    }
    Study.Busy = 0;
}

} // namespace

QString DiagramPdfPath(DiagramKind kind)
{
    // The suffix is the template name without its extension: "S_RN.xls" gives "_S_RN".
    return ProposedPdfPath(PrintoutDocumentName(Study.FileName, Study.StudyTitle), {},
                           QLatin1Char('_') + QFileInfo(DiagramTemplateName(kind)).completeBaseName());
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
