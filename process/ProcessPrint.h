// The printout of a process: what goes into which cell of the template PS_i,
// worked out without a window, so that a test reads it directly.
#pragma once

#include "ProcessCalc.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>

namespace process {

// The template of the printout (in the program folder, our extension).
inline const QString kProcessTemplate = QStringLiteral("PS_i");
// The name a printout of a process is filed under when it has neither a
// file nor a title of its own.
inline const QString kProcessDocumentName = QStringLiteral("Ψυχρομετρική Μεταβολή");

// What the printout takes from the window.
struct ProcessPrintout {
    int16_t MetricFlag = -1;
    ValueSet Values{};                 // the set of the unit system on show
    // The enthalpies as the boxes show them when they are in kJ/kg.
    bool InitialEnthalpyKJ = false, FinalEnthalpyKJ = false;
    QString InitialEnthalpyText, FinalEnthalpyText;
    int16_t LoadInKcal = 1, LoadInWatt = 0, LoadInKW = 0;
    Loads Sens, Lat;                   // the stored loads (without sign)
    QString Designer;
    QString Title;
};

// One cell to write: a number, a text or nothing; and its number format when
// the printout sets one.
struct ProcessCell {
    QString at;
    QVariant value;
    QString format;
};

// The heading of the printout: summer unless the air is warmed.
QString ProcessHeading(float initialDB, float finalDB);

// The cells of the printout, in the order they are written. The loads carry
// their signs: positive when the air is cooled or dried.
QVector<ProcessCell> ProcessCellMap(const ProcessPrintout& printout);

} // namespace process
