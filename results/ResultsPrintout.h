// The results printout: the template that fits the study, the cells it fills
// from the global study state, and its output as a preview, a print or a
// protected workbook file.
#pragma once

#include "shell/StudyState.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>

class QWidget;
struct ResultsWindowState;
namespace platform {
class Sheet;
}

// One cell written into a printout's sheet: a text, a number, or an empty
// QVariant that empties the cell.
struct SheetWrite {
    QString cell;
    QVariant value;
    // The number format of a number written (the reading of its quantity in
    // the windows); empty keeps the template's.
    QString format = {};
};

// An enthalpy held by the study state as the results window shows it, and the
// caption of its unit ("[Kcal/Kg]", "[KJ/Kg]", "[Btu/Lb]").
double PrintedEnthalpy(const StudyState& s, float h);
QString PrintedEnthalpyCaption(const StudyState& s);

// The results template of the study ("VK_PS_MS.xls", ...), chosen by the unit
// code, the season and the load unit; empty when none fits.
QString ResultsTemplateName(const StudyState& s);

// The cells of the results printout, in the order they are written: every
// value and unit caption as the results window `w` shows it (without a
// window, as the study state holds the values: WindowStateOf).
QVector<SheetWrite> ResultsCellMap(const StudyState& s, const ResultsWindowState& w);
QVector<SheetWrite> ResultsCellMap(const StudyState& s);

// Writes the cells into the sheet, each number with its number format and
// holding the number its text reads.
void WriteSheetCells(platform::Sheet& sheet, const QVector<SheetWrite>& cells);

// The study's results are fit to print: every number finite and the supply
// air flow positive.
bool ResultsArePrintable(const QVector<SheetWrite>& cells, const StudyState& s);

// The bare name of a study path, for its workbook and its PDF: no folder
// and no four-character extension (".AIR", ".WIR").
QString WorkbookStudyName(const QString& path);

// The name kept for the workbook from the text of the name box: trimmed, and
// without the extension of its last path component (folders keep their dots).
QString WorkbookNameFromText(const QString& text);

// The path of the results workbook: WorkbookName (a bare name goes into the
// folder ASCII of the study folder) or, when it is empty, the folder
// AIRFiles/ASCII of the program folder and the bare study name; then "_PSS"
// in summer or "_PSW" in winter and ".xlsx", the name before them shortened
// when the whole is too long for a file name (FitFileName). Leaves the bare
// study name in s.StudyName and s.Answer; s.FileName is not changed.
QString ResultsWorkbookPath(StudyState& s);

// Opens the results template of the study and fills it with the values of
// the results window `w` (without one, those of the study state); false
// (after its message, Study.Busy cleared) when the template is missing or
// unreadable or the results are not fit to print.
bool FillResultsSheet(platform::Sheet& sheet, const ResultsWindowState* w = nullptr);

// `PrintResultsToExcel`: fills the results template and previews it
// (PrintMode -1), prints it on PrinterName with Copies (0, raised to 1 and
// written back), or writes the protected workbook (-2). Clears Study.Busy.
void PrintResultsToExcel(int16_t& PrintMode, QString& PrinterName, int16_t& Copies, QWidget* parent = nullptr,
                         const ResultsWindowState* w = nullptr);
