/*
 * Fills a spreadsheet template with a calculated study, then previews, prints or saves it.
 * PrintResultsToExcel drives the run: FillResultsSheet picks and opens the template,
 * ResultsCellMap turns the study state and the window state into a list of cell writes,
 * ResultsArePrintable checks that list, and WriteSheetCells applies it. No value is written into
 * the sheet until the list has passed the check. The two driving functions work on the global
 * Study and change its Busy and Answer, while the cell map only reads the state it is given.
 */
#include "results/ResultsPrintout.h"

#include "results/ResultsReading.h"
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
    // The dot must stand fourth from the end: "House.AIR" gives "House", while "House.xlsx" is
    // kept whole. A name of four characters or fewer, such as ".AIR", is kept too, so the cut
    // never leaves an empty name.
    return name.size() > 4 && name.at(name.size() - 4) == QLatin1Char('.') ? name.left(name.size() - 4) : name;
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
    // The season is settled before this point, so a study with neither season has no template in
    // either unit system. The English templates do not vary with the load unit: a summer study
    // gets VK_PS_ES.xls.
    if (s.MetricUnits == 0)
        return QStringLiteral("VK_PS_E%1.xls").arg(season);
    // The first load flag that is set wins. Kcal adds an empty part but still has a template,
    // unlike the last branch, where no flag fits. A winter study in kW gives VK_PS_MWKw.xls.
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

QVector<SheetWrite> ResultsCellMap(const StudyState& s) { return ResultsCellMap(s, WindowStateOf(s)); }

QVector<SheetWrite> ResultsCellMap(const StudyState& s, const ResultsWindowState& w)
{
    const int16_t code = w.ResultsUnitCode;
    // Every value and unit caption as the results window shows it: its value
    // in the number format of its quantity there, "----" where it shows
    // dashes, an empty cell where its box is empty.
    const ResultsReading r = ReadResults(s, w);
    // Gives a cell its value and number format. An empty reading becomes an invalid QVariant,
    // which empties the cell. An uncomputed one becomes its dashes as text, without a format, so
    // the template's own format stays.
    auto value = [](const ShownBox& b) -> std::pair<QVariant, QString> {
        if (!b)
            return {QVariant(), QString()};
        if (!b->computed)
            return {b->text(), QString()};
        return {b->value, ShownPattern(b->quantity)};
    };
    auto shown = [&](const char* cell, const ShownBox& b) {
        const auto [v, format] = value(b);
        return SheetWrite{QString::fromLatin1(cell), v, format};
    };
    // A caption the window does not write comes back as an empty text and is turned into an
    // invalid QVariant, so that the cell is emptied and keeps no unit from the template.
    auto caption = [&](const char* cell, const char* box) {
        const QString text = r.Caption(QString::fromLatin1(box));
        return SheetWrite{QString::fromLatin1(cell), text.isEmpty() ? QVariant() : QVariant(text)};
    };
    // The reading holds the enthalpy of the leaving air but not that of the coil point, so the
    // coil figure is converted here, with the same unit code.
    auto enthalpy = [&](float h) { return ShownOf(ShownEnthalpy(s, code, h), Shown::Enthalpy); };
    const bool raised = NewSupplyOnShow(s, w);

    // Stays empty when no case fits, for example all fresh air with FreshAirLoads neither 1 nor 2;
    // A7 then shows the season alone.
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
        shown("B12", r.OutDB),          caption("C12", "TxtDBUnits"),
        shown("B13", r.OutWB),          caption("C13", "TxtWBUnits"),
        shown("B14", r.OutRH),
        shown("B17", r.RoomDB),         caption("C17", "TxtDBUn"),
        shown("B18", r.RoomWB),         caption("C18", "TxtWBUn"),
        shown("B19", r.RoomRH),
        // The loads as typed (a winter study has none latent).
        shown("B22", r.Sens),           caption("C22", "TxtUnSens"),
        shown("B23", r.Lat),            caption("C23", "TxtUnLat"),
        shown("B24", r.FreshAir),       caption("C24", "TxtOAUn"),
    };
    // A percentage of fresh air keeps its share of the new flow (the fresh
    // air grows with it), so the raised supply temperature has one note.
    if (raised) {
        cells.append({QStringLiteral("A25"),
                      QStringLiteral("Υπάρχει Αύξηση της Θερμοκρασίας Ξ.Θ. Εξόδου του Αέρα από τη Μονάδα,")});
        cells.append({QStringLiteral("A26"), QStringLiteral("με επέμβαση του χρήστη")});
    }
    // The coil rows take the coil point from the state, not r.LeavingDB and its companions,
    // because those prefer the supply point when there is one.
    cells += {
        shown("B29", r.MixDB),  caption("C29", "TxtDBMUn"),
        shown("B30", r.MixWB),  caption("C30", "TxtWBMUn"),
        shown("B31", r.MixH),   caption("C31", "TxtHMUn"),
        shown("B34", ShownOf(raised ? s.NewCoilDB : s.CoilDB, Shown::Temperature)), caption("C34", "TxtDBTUn"),
        shown("B35", ShownOf(raised ? s.NewCoilWB : s.CoilWB, Shown::Temperature)), caption("C35", "TxtWBTUn"),
        shown("B36", enthalpy(raised ? s.NewCoilH : s.CoilH)),                      caption("C36", "TxtHTUn"),
        shown("B38", r.FreshAirFlow), caption("C38", "TxtFAUn"),
        // The fresh-air loads box shows the load captions of the window.
        shown("B39", r.FreshAirSens), caption("C39", "TxtUnSens"),
        shown("B40", r.FreshAirLat),  caption("C40", "TxtUnLat"),
        shown("B42", r.Reheat),       caption("C42", "TxtRehUN"),
    };

    // The supply state: after reheat, after a raised supply temperature, or
    // the air leaving the coil unchanged. A winter supply point that was not
    // computed carries a marker, never a temperature.
    const bool winterSupply = s.IsWinter && s.SupplyDB != 0 && !IsNotComputedMarker(s.SupplyDB);
    // Summer with reheat takes the supply point, and a raised temperature takes the new one
    // whether there is reheat or not. Summer with Reheat 0, or winter without a computed supply
    // point, falls back to the coil point. With neither season this stays unset and rows 44 and 45
    // are not written.
    std::optional<std::pair<float, float>> supply;
    if ((s.IsSummer && s.Reheat != 0 && !raised) || winterSupply)
        supply = {s.SupplyDB, s.SupplyWB};
    else if (raised)
        supply = {s.NewSupplyDB, s.NewSupplyWB};
    else if ((s.IsSummer && s.Reheat == 0) || s.IsWinter)
        supply = {s.CoilDB, s.CoilWB};
    if (supply) {
        cells.append(shown("B44", ShownOf(supply->first, Shown::Temperature)));
        cells.append(caption("C44", "TxtDBTUn"));
        cells.append(shown("B45", ShownOf(supply->second, Shown::Temperature)));
        cells.append(caption("C45", "TxtWBTUn"));
    }
    // Winter writes A46 in both cases: with SummerAirFlow 0 the write empties the cell instead of
    // leaving it as the template has it.
    if (s.IsWinter)
        cells.append({QStringLiteral("A46"), s.SummerAirFlow != 0
                                                 ? QVariant(QStringLiteral(" Η Παροχή του Αέρα, προέρχεται από τον Ανεμιστήρα του Καλοκαιριού"))
                                                 : QVariant()});
    cells.append(shown("B47", r.Flow));
    cells.append(caption("C47", "TxtFRUn"));
    cells.append(shown("B49", r.Power));
    cells.append(caption("C49", "TxtPUn"));
    return cells;
}

void WriteSheetCells(platform::Sheet& sheet, const QVector<SheetWrite>& cells)
{
    for (const SheetWrite& w : cells) {
        // The list carries unrounded values; ShownCellValue gets the format as well, so that the
        // cell can hold the number as it reads.
        sheet.SetCell(w.cell, ShownCellValue(w.value, w.format));
        if (!w.format.isEmpty())
            sheet.SetNumberFormat(w.cell, w.format);
    }
}

bool ResultsArePrintable(const QVector<SheetWrite>& cells, const StudyState& s)
{
    // Only cells holding a double are tested. Texts, emptied cells and the dashes of uncomputed
    // values pass, so an uncomputed value does not stop the printout.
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
    // The last slash bounds the search for an extension: "plans.v2/house.xlsx" gives
    // "plans.v2/house", and "plans.v2/house" stays whole because its dot is in the folder. Without
    // a slash this is -1, so ".house" is kept (0 is not above 0).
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
        return FitFileName(defaultFolder + s.Answer, suffix);
    // A slash marks the name as a path of its own, to which no folder is added: "out/plant" in
    // summer becomes "out/plant_PSS.xlsx" when it needs no shortening.
    if (s.WorkbookName.contains(QLatin1Char('/')))
        return FitFileName(s.WorkbookName, suffix);
    // The folder is joined to "ASCII/" with no separator between them, so it has to end in a
    // slash.
    const QString studyFolder = GetSavedFolder();
    return FitFileName((studyFolder.isEmpty() ? defaultFolder : studyFolder + QStringLiteral("ASCII/")) + s.WorkbookName,
                       suffix);
}

bool FillResultsSheet(platform::Sheet& sheet, const ResultsWindowState* w)
{
    StudyState& s = Study;
    const QString name = ResultsTemplateName(s);
    if (name.isEmpty()) {
        ShowMissingTemplateMessage();
        return false;
    }
    if (!OpenPrintTemplate(name, sheet))
        return false;
    const QVector<SheetWrite> cells = w ? ResultsCellMap(s, *w) : ResultsCellMap(s);
    if (!ResultsArePrintable(cells, s)) {
        DoubleBeep();
        platform::ShowMessageBox(MessageText({QStringLiteral("... Τα Αποτελέσματα της Μελέτης ΔΕΝ είναι δυνατά ..."),
                                              QStringLiteral("... ΔΕΝ Εκτυπώνονται ...")}),
                                 platform::MsgButtons::OK, platform::MsgIcon::Exclamation, kWarningTitle);
        // PrintResultsToExcel returns at once on false, before its own reset of Busy, so the flag
        // is cleared here.
        s.Busy = 0;
        return false;
    }
    WriteSheetCells(sheet, cells);
    return true;
}

void PrintResultsToExcel(int16_t& PrintMode, QString& PrinterName, int16_t& Copies, QWidget* parent,
                         const ResultsWindowState* w)
{
    StudyState& s = Study;
    platform::Sheet sheet;
    if (!FillResultsSheet(sheet, w))
        return;
    if (PrintMode == kPrintWorkbook) {
        const QString path = ResultsWorkbookPath(s);
        // The ASCII folder may not exist yet; mkpath creates the missing parents and succeeds when
        // they are already there.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Protection has to come before the save, or the file would be written without it.
        sheet.Protect();
        SaveSheetWorkbook(sheet, path);
    } else {
        // Reads the season and kind line back from the filled sheet, so this must follow
        // FillResultsSheet.
        s.Answer = sheet.Cell(QStringLiteral("A7")).toString();
        const QString pdf = ProposedPdfPath(PrintoutDocumentName(s.FileName, s.StudyTitle));
        OutputSheet(sheet, PrintMode, PrinterName, Copies, pdf, parent);
    }
    s.Busy = 0;
}
