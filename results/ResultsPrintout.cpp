#include "results/ResultsPrintout.h"

#include "results/ResultsState.h"
#include "results/ResultsUnits.h"
#include "shell/Files.h"
#include "shell/Messages.h"
#include "shell/SheetPrinting.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

QString WorkbookStudyName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.size() > 4 && name.at(name.size() - 4) == QLatin1Char('.') ? name.left(name.size() - 4) : name;
}

int16_t ShownUnitCode(const StudyState& s)
{
    if (s.MetricUnits == 0)
        return kResultsEnglish;
    return s.MetricUnits == kResultsBtuhCelsius ? kResultsBtuhCelsius : kResultsMetric;
}

double PrintedEnthalpy(const StudyState& s, float h) { return ShownEnthalpy(s, ShownUnitCode(s), h); }

QString PrintedEnthalpyCaption(const StudyState& s) { return EnthalpyCaption(s, ShownUnitCode(s)); }

QString ResultsTemplateName(const StudyState& s)
{
    QString season;
    if (s.IsSummer)
        season = QStringLiteral("S");
    else if (s.IsWinter)
        season = QStringLiteral("W");
    else
        return {};
    if (s.MetricUnits == 0)
        return QStringLiteral("VK_PS_E%1.xls").arg(season);
    QString unit;
    if (s.LoadUnitKcal)
        unit = QString();
    else if (s.LoadUnitWatt)
        unit = QStringLiteral("Wa");
    else if (s.LoadUnitKW)
        unit = QStringLiteral("Kw");
    else if (s.LoadUnitRT)
        unit = QStringLiteral("RT");
    else if (s.LoadUnitBtu || s.LoadUnitBtuh)
        unit = QStringLiteral("BTUH");
    else
        return {};
    return QStringLiteral("VK_PS_M%1%2.xls").arg(season, unit);
}

QVector<SheetWrite> ResultsCellMap(const StudyState& s)
{
    const int16_t code = ShownUnitCode(s);
    // Every number as the results window shows it, in the number format of
    // its quantity there.
    const QString power = ShownPattern(PowerReading(s, code));
    const QString temperature = ShownPattern(Shown::Temperature);
    const QString humidity = ShownPattern(Shown::RelativeHumidity);
    const QString flow = ShownPattern(Shown::AirFlow);
    auto load = [&](float v) { return QVariant(ShownPower(s, code, v)); };
    auto single = [](float v) { return QVariant(static_cast<double>(v)); };
    auto enthalpy = [&](float h) { return QVariant(PrintedEnthalpy(s, h)); };
    const bool raised = NewSupplyHeld(s);
    const bool percent = s.FreshAirKind == QLatin1String("P");

    QString kind;
    if (s.KindMixing == 1)
        kind = QStringLiteral("Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα");
    else if (s.KindRecirc100 == 1)
        kind = QStringLiteral("Ανακυκλοφορία Αέρα, κατά 100%");
    else if (s.KindFresh100 && s.FreshAirLoads == 1)
        kind = QStringLiteral("100% Νωπός Αέρας, που ΔΕΝ παραλαμβάνει Φορτία");
    else if (s.KindFresh100 && s.FreshAirLoads == 2)
        kind = QStringLiteral("100% Νωπός Αέρας, που παραλαμβάνει Φορτία");
    const QString season = s.IsSummer   ? QStringLiteral("Καλοκαίρι : ")
                           : s.IsWinter ? QStringLiteral("Χειμώνας : ")
                                        : QString();

    QVector<SheetWrite> cells = {
        {QStringLiteral("A1"), QStringLiteral("Μελετητής : ") + PrintoutDesigner()},
        {QStringLiteral("A4"), s.StudyTitle.trimmed()},
        {QStringLiteral("A7"), season + kind},
        {QStringLiteral("B12"), single(s.OutDB), temperature},
        {QStringLiteral("B13"), single(s.OutWB), temperature},
        {QStringLiteral("B14"), single(s.OutRH), humidity},
        {QStringLiteral("B17"), single(s.RoomDB), temperature},
        {QStringLiteral("B18"), single(s.RoomWB), temperature},
        {QStringLiteral("B19"), single(s.RoomRH), humidity},
        {QStringLiteral("B22"), load(s.SensLoad), power},
        {QStringLiteral("B23"), load(s.LatLoad), power},
        {QStringLiteral("B24"), single(ShownFreshAirGiven(s)), flow},
    };
    if (percent)
        cells.append({QStringLiteral("C24"), QStringLiteral("[ % ]")});
    // A percentage of fresh air keeps its share of the new flow (the fresh
    // air grows with it), so the raised supply temperature has one note.
    if (raised) {
        cells.append({QStringLiteral("A25"),
                      QStringLiteral("Υπάρχει Αύξηση της Θερμοκρασίας Ξ.Θ. Εξόδου του Αέρα από τη Μονάδα,")});
        cells.append({QStringLiteral("A26"), QStringLiteral("με επέμβαση του χρήστη")});
    }
    const QString enthalpyCaption = PrintedEnthalpyCaption(s);
    cells += {
        {QStringLiteral("B29"), single(s.MixDB), temperature},
        {QStringLiteral("B30"), single(s.MixWB), temperature},
        {QStringLiteral("B31"), enthalpy(s.MixH), ShownPattern(Shown::Enthalpy)},
        {QStringLiteral("C31"), enthalpyCaption},
        {QStringLiteral("B34"), single(raised ? s.NewCoilDB : s.CoilDB), temperature},
        {QStringLiteral("B35"), single(raised ? s.NewCoilWB : s.CoilWB), temperature},
        {QStringLiteral("B36"), enthalpy(raised ? s.NewCoilH : s.CoilH), ShownPattern(Shown::Enthalpy)},
        {QStringLiteral("C36"), enthalpyCaption},
        {QStringLiteral("B38"), single(ShownFreshAirFlow(s)), flow},
        {QStringLiteral("B39"), load(s.FreshAirSensLoad), power},
        {QStringLiteral("B40"), load(s.FreshAirLatLoad), power},
    };
    if (s.IsSummer)
        cells.append({QStringLiteral("B42"), load(s.Reheat + s.NewReheat), power});
    else
        cells.append({QStringLiteral("B42"), single(s.HighRHResults[26]), ShownPattern(Shown::Water)});

    // The supply state: after reheat, after a raised supply temperature, or
    // the air leaving the coil unchanged. A winter supply point that was not
    // computed carries a marker, never a temperature.
    const bool winterSupply = s.IsWinter && s.SupplyDB != 0 && !IsNotComputedMarker(s.SupplyDB);
    if ((s.IsSummer && s.Reheat != 0 && !raised) || winterSupply) {
        cells.append({QStringLiteral("B44"), single(s.SupplyDB), temperature});
        cells.append({QStringLiteral("B45"), single(s.SupplyWB), temperature});
    } else if (raised) {
        cells.append({QStringLiteral("B44"), single(s.NewSupplyDB), temperature});
        cells.append({QStringLiteral("B45"), single(s.NewSupplyWB), temperature});
    } else if ((s.IsSummer && s.Reheat == 0) || s.IsWinter) {
        cells.append({QStringLiteral("B44"), single(s.CoilDB), temperature});
        cells.append({QStringLiteral("B45"), single(s.CoilWB), temperature});
    }
    if (s.IsWinter)
        cells.append({QStringLiteral("A46"), s.SummerAirFlow != 0
                                                 ? QVariant(QStringLiteral(" Η Παροχή του Αέρα, προέρχεται από τον Ανεμιστήρα του Καλοκαιριού"))
                                                 : QVariant()});
    cells.append({QStringLiteral("B47"), single(raised ? s.NewAirFlow : s.SupplyFlow), flow});
    cells.append({QStringLiteral("B49"), load(raised ? s.NewCoilLoad : s.CoilLoad), power});
    return cells;
}

void WriteSheetCells(platform::Sheet& sheet, const QVector<SheetWrite>& cells)
{
    for (const SheetWrite& w : cells) {
        sheet.SetCell(w.cell, w.value);
        if (!w.format.isEmpty())
            sheet.SetNumberFormat(w.cell, w.format);
    }
}

bool ResultsArePrintable(const QVector<SheetWrite>& cells, const StudyState& s)
{
    for (const SheetWrite& w : cells)
        if (w.value.typeId() == QMetaType::Double && !std::isfinite(w.value.toDouble()))
            return false;
    const bool raised = NewSupplyHeld(s);
    const float flow = raised ? s.NewAirFlow : s.SupplyFlow;
    return std::isfinite(flow) && flow > 0;
}

QString WorkbookNameFromText(const QString& text)
{
    const QString name = text.trimmed();
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // A dot that starts the file name (a hidden file) is no extension.
    return dot > slash + 1 ? name.left(dot) : name;
}

QString ResultsWorkbookPath(StudyState& s)
{
    s.Answer = WorkbookStudyName(s.FileName);
    s.StudyName = s.Answer;
    const QString suffix = (s.IsSummer ? QStringLiteral("_PSS") : QStringLiteral("_PSW")) + kWorkbookExtension;
    const QString defaultFolder = ProgramFolderPath() + QStringLiteral("AIRFiles/ASCII/");
    if (s.WorkbookName.isEmpty())
        return defaultFolder + s.Answer + suffix;
    if (s.WorkbookName.contains(QLatin1Char('/')))
        return s.WorkbookName + suffix;
    const QString studyFolder = GetSavedFolder();
    return (studyFolder.isEmpty() ? defaultFolder : studyFolder + QStringLiteral("ASCII/")) + s.WorkbookName + suffix;
}

bool FillResultsSheet(platform::Sheet& sheet)
{
    StudyState& s = Study;
    const QString name = ResultsTemplateName(s);
    if (name.isEmpty()) {
        ShowMissingTemplateMessage();
        return false;
    }
    if (!OpenPrintTemplate(name, sheet))
        return false;
    const QVector<SheetWrite> cells = ResultsCellMap(s);
    if (!ResultsArePrintable(cells, s)) {
        DoubleBeep();
        platform::ShowMessageBox(MessageText({QStringLiteral("... Τα Αποτελέσματα της Μελέτης ΔΕΝ είναι δυνατά ..."),
                                              QStringLiteral("... ΔΕΝ Εκτυπώνονται ...")}),
                                 platform::MsgButtons::OK, platform::MsgIcon::Exclamation, kWarningTitle);
        s.Busy = 0;
        return false;
    }
    WriteSheetCells(sheet, cells);
    return true;
}

void PrintResultsToExcel(int16_t& PrintMode, QString& PrinterName, int16_t& Copies, QWidget* parent)
{
    StudyState& s = Study;
    platform::Sheet sheet;
    if (!FillResultsSheet(sheet))
        return;
    if (PrintMode == kPrintWorkbook) {
        const QString path = ResultsWorkbookPath(s);
        QDir().mkpath(QFileInfo(path).absolutePath());
        sheet.Protect();
        SaveSheetWorkbook(sheet, path);
    } else {
        s.Answer = sheet.Cell(QStringLiteral("A7")).toString();
        OutputSheet(sheet, PrintMode, PrinterName, Copies, WorkbookStudyName(s.FileName), parent);
    }
    s.Busy = 0;
}
