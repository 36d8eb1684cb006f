// The process file (.psy): the process shown in the process window as 22 text
// records, one item a line, in the window's unit system at the time of the
// save. A file of the older layout ends after the title (20 items); both
// humidities are then taken as given by their relative humidity.
//
//   1 unit flag (-1 metric, 0 English)     2 "Metric" or "English"
//   3-5 load-unit flags kcal/h, W, kW       6 "Summer" or "Winter"
//   7-19 flow, initial dry bulb, wet bulb, relative humidity, absolute
//        humidity, enthalpy, the same five of the final state, sensible and
//        latent load (with their signs; enthalpies in kcal/kg or Btu/lb)
//   20 title                                21, 22 relative humidity of the
//                                               initial / final state given
#pragma once

#include "ProcessCalc.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace process {

struct ProcessFile {
    int16_t MetricFlag = -1;
    int16_t LoadInKcal = 1, LoadInWatt = 0, LoadInKW = 0;
    QString UnitWord;
    QString SeasonWord;
    ValueSet Values{};   // items 7-19 as elements 1-13
    QString Title;
    int16_t InRHEntered = -1, OutRHEntered = -1;
};

// The season word of a process: "Summer" unless the final dry bulb is above
// the initial one.
QString SeasonWord(float initialDB, float finalDB);

QByteArray EncodeProcessFile(const ProcessFile& file);
// Writes the file through a temporary file renamed over the old one; false
// when it cannot be written (nothing is left behind then).
bool SaveProcessFile(const QString& path, const ProcessFile& file);

enum class ProcessFileStatus { Ok, CannotOpen, Damaged };
// Reads a whole file; anything short of one of the two layouts, an unknown
// flag or a number out of range is Damaged, and `file` is then unchanged.
ProcessFileStatus DecodeProcessFile(const QByteArray& bytes, ProcessFile& file);
ProcessFileStatus ReadProcessFile(const QString& path, ProcessFile& file);

} // namespace process
