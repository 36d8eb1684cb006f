// The chart module: the loaded property table, the process on show, the
// chart's range and units, the enthalpy scale the read-out uses, and the
// drawing of the whole chart on a target.
#pragma once

#include "chart/ChartTable.h"
#include "chart/ChartTarget.h"
#include "shell/ChartProcess.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

struct PsyDrawModule {
    // The two sets of the table, and the one the chart on show uses.
    std::shared_ptr<clsDataPoints> ChartDataSI;
    std::shared_ptr<clsDataPoints> ChartDataIP;
    std::shared_ptr<clsDataPoints> ChartData;
    ChartColor ChartLightColor = RGB(192, 192, 192);
    ChartColor ChartDarkColor = RGB(128, 128, 128);

    ChartProcessRecord ChartProcess;
    // The study is a winter one: the air under the mouse and the states
    // without an enthalpy are worked out as the winter calculation does,
    // else as the summer one does.
    bool WinterStudy = false;
    // The states of the process the drawing marked with a circle, with the
    // humidities it gave them.
    std::vector<ChartPoint> DrawnStates;
    int32_t ChartTmin = 0;
    int32_t ChartTmax = 0;
    int32_t ChartXmax = 0;
    int32_t ChartHumMax = 0;
    int32_t ChartUnits = 0;   // the unit set of the chart on show: 0 metric, 1 inch-pound
    QString ChartTempUnit;
    QString ChartHumUnit;
    QString ChartEnthUnit;

    // The enthalpy scale: the line x = EnthScaleX0 + y * EnthScaleSlope, on
    // which enthalpy E lies at x = E / EnthScalePerX + EnthScaleZeroX.
    double EnthScaleX0 = 0;
    double EnthScaleZeroX = 0;
    double EnthScalePerX = 0;
    double EnthScaleSlope = 0;
    double EnthTickSlope = 0;

    // The dry bulb where each relative-humidity curve begins as drawn (index
    // i: the curve of i * 10 %, 10 the saturation curve): ChartTmin where it
    // runs to the cold edge, above ChartTmax where it is not drawn.
    std::array<double, 11> RhCurveStart{};

    // True once a chart has been drawn completely from the loaded table: the
    // read-out may run.
    bool ChartReady = false;
};

// Colours of the process: cooling (and a study that neither heats nor cools)
// blue, heating red; a summer study's reheat leg is heating.
inline constexpr ChartColor kCoolingColour = RGB(0, 0, 255);
inline constexpr ChartColor kHeatingColour = RGB(224, 0, 0);

// The module of the run.
extern PsyDrawModule PsyDraw;

// The least distance in pixels between two relative-humidity curves drawn
// beside each other: where they would come closer the curves thin out.
inline constexpr double kMinCurveGapPx = 4;

// Captions of the chart window's unit labels before their unit.
inline const QString kTagTempD = QStringLiteral("Θερμοκρασία Ξηρού Θεμομέτρου, °");
inline const QString kTagTempW = QStringLiteral("Θερμοκρασία Υγρού Θερμομέτρου, °");
inline const QString kTagAbsHum = QStringLiteral("Απόλυτη Υγρασία, ");
inline const QString kTagEnth = QStringLiteral("Ενθαλπία, ");
inline const QString kChartWindowName = QStringLiteral("frmPsyDrawForm");

// Loads both sets of the table from Data.dat in the program folder, replacing
// the ones loaded before, and sets the grid colours. Returns an empty text, or
// the reason why the table cannot be used (the sets are then dropped).
QString LoadDiagramData(PsyDrawModule& m = PsyDraw);
// The same from the bytes of a table file.
QString LoadDiagramDataFrom(const QByteArray& bytes, PsyDrawModule& m = PsyDraw);

// True when the loaded set of `units` (0 metric, else inch-pound) holds every
// whole degree from tmin to tmax.
bool ChartTableCovers(const PsyDrawModule& m, int32_t units, int32_t tmin, int32_t tmax);

// Copies the process to show into the module.
void SetDiagramProcess(const ChartProcessRecord& record, PsyDrawModule& m = PsyDraw);

// The least number of the series 1, 2, 5, 10, 20, 50, ... not below v; 1 for v <= 1.
int32_t GetScaleStep(double v);
// The minor step of the enthalpy scale for a major step.
int32_t MinorScaleStep(int32_t major);
// The size unit of the process overlay in pixels for a target `width` pixels wide.
int32_t OverlaySizeUnit(int32_t width);

// Draws the whole chart with the process on the target: units 0 metric, else
// inch-pound; tmin and tmax the requested dry-bulb range (both 0: none); hmax
// the requested humidity limit (0 or less: none); rotated: through the surface
// turned by 90 degrees. Leaves the target in the chart's scale. False, with
// nothing drawn, when no table is loaded or the target is too small for the
// chart's margins, or the saturation curve does not reach the top edge.
bool DrawDiagram(ChartTarget& target, int16_t rotated, int32_t units, int32_t tmin, int32_t tmax, int32_t hmax,
                 PsyDrawModule& m = PsyDraw);
