// The one reading of a calculated study: every value box and unit caption of
// the results window as the window shows it, worked out in one place from the
// study state and the window's own state. The window shows it; the results
// printout, its workbook and the fresh-air loads box write the same values
// with the same patterns and captions, so that one value reads alike
// wherever it stands, in either unit system and after a new supply
// temperature.
#pragma once

#include "results/ResultsState.h"
#include "results/ResultsUnits.h"
#include "shell/LoadUnits.h"
#include "shell/StudyState.h"
#include "shell/ValueFormats.h"

#include <QString>
#include <optional>

// One value as it reads: the number and its quantity (which gives its
// pattern). A value the calculation did not compute reads "----".
struct ShownValue {
    double value = 0;
    Shown quantity = Shown::Temperature;
    bool computed = true;

    QString text() const;
    // The number the text reads (the value rounded as it is shown).
    double number() const;
};
// A box's reading; none: the box is empty.
using ShownBox = std::optional<ShownValue>;

// The reading of a value (a "not computed" marker reads "----").
ShownBox ShownOf(double value, Shown quantity);

struct ResultsReading {
    // The data tab: outdoor and room air, the loads as typed (a winter study
    // has no latent load), the fresh air as given (none with 100 %
    // recirculation).
    ShownBox OutDB, OutWB, OutRH, RoomDB, RoomWB, RoomRH;
    ShownBox Sens, Lat, FreshAir;
    // The results tab: the mixing point, the air leaving the unit (the new
    // supply state, the supply point, or the coil leaving point), the flow,
    // the capacity, the reheat (winter: the humidifier water) and the fresh
    // air taken in.
    ShownBox MixDB, MixWB, MixH, LeavingDB, LeavingWB, LeavingH;
    ShownBox Flow, Power, Reheat, FreshAirFlow;
    // The fresh-air loads box.
    ShownBox FreshAirSens, FreshAirLat;
    // Every unit caption of the window, by the name of its caption box.
    UnitCaptions Captions;

    // The text of the caption box `name` ("" when the window writes none).
    QString Caption(const QString& name) const;
};

// Whether the window shows a new supply temperature of a summer study.
bool NewSupplyOnShow(const StudyState& s, const ResultsWindowState& w);

// The reading of the study state `s` in the window whose state is `w`.
ResultsReading ReadResults(const StudyState& s, const ResultsWindowState& w);

// The room loads as they read in the units of `unitCode`: as typed (the
// state's TypedSensLoad and TypedLatLoad), or, for a state that no window
// calculated, as the calculation holds them.
TypedLoads LoadsAsTyped(const StudyState& s, int16_t unitCode);

// The window state that goes with a study state shown without its window (a
// printout filled from the state alone): the unit code of its MetricUnits and
// a new supply temperature on show when one is held. The loads read as the
// window reads them, from the state.
ResultsWindowState WindowStateOf(const StudyState& s);
