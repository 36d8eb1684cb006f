// The temperature diagrams of a study: the points each diagram shows, the
// texts of its boxes, and its printout on the diagram templates.
#pragma once

#include "results/ResultsPrintout.h"
#include "shell/StudyState.h"

#include <QString>
#include <QVector>
#include <cstdint>

class QWidget;
namespace platform {
class Sheet;
}

// The three diagrams: winter with humidifiers, summer without and with reheat.
enum class DiagramKind { Hum, NoHum, Reh };

// One point of a diagram as the study state holds it.
struct DiagramPoint {
    QChar letter;   // 'M', 'T' or 'S'
    float db = 0, wb = 0, h = 0;
};

// The points of the diagram, in the order M, T, S: M the mixing point, T the
// air leaving the coil, S the supply air (with reheat, the new supply state
// once a raised supply temperature was calculated).
QVector<DiagramPoint> DiagramPoints(const StudyState& s, DiagramKind kind);

// The texts of a point's boxes: dry bulb, wet bulb and enthalpy, rounded and
// with their units, as the results window shows the study.
struct DiagramTexts {
    QString db, wb, h;
};
DiagramTexts DiagramBoxTexts(const StudyState& s, const DiagramPoint& p);

// The template of the diagram's printout ("W_HU.xls", "S_RN.xls", "S_RY.xls").
QString DiagramTemplateName(DiagramKind kind);

// Where the "PDF" printer proposes to write a printed diagram: the study's
// printout name and the diagram's ("Μελέτη_W_HU.pdf"), in the study folder.
QString DiagramPdfPath(DiagramKind kind);

// The cells of the diagram's printout, in the order they are written.
QVector<SheetWrite> DiagramCellMap(const StudyState& s, DiagramKind kind);

// Opens the diagram's template and fills it; false after its message.
bool FillDiagramSheet(DiagramKind kind, platform::Sheet& sheet);

// The printouts of the three diagram windows: PrintMode -1 preview, 0 print
// on PrinterName with Copies (0 raised to 1, written back). Clear Study.Busy.
void Print_By_Excel_Hum(int16_t& PrintMode, QString& PrinterName, int16_t& Copies, QWidget* parent = nullptr);
void Print_By_Excel_NoHum(int16_t& PrintMode, QString& PrinterName, int16_t& Copies, QWidget* parent = nullptr);
void Print_By_Excel_Reh(int16_t& PrintMode, QString& PrinterName, int16_t& Copies, QWidget* parent = nullptr);
