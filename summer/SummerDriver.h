// The calculate button of the summer study window: checks, inputs into the
// study state, PSY_DAT.TMP, the calculation, PSY_RES.TMP and the results
// window.
//
// The window hands over the texts and positions of its controls and a view
// through which the driver clears boxes, moves the focus, shows the wait box
// and writes the fresh-air amount; everything else is plain code.
#pragma once

#include "SummerSoundness.h"
#include "shell/Entries.h"
#include "shell/StudyDriverView.h"
#include "shell/StudyState.h"
#include "shell/StudyKinds.h"

#include <QString>
#include <QStringList>
#include <cstdint>

struct SummerDriverInput {
    QString EnvDB, EnvWB, EnvRH;
    QString SpaDB, SpaWB, SpaRH;
    QString Sens, Lat;
    QString Amount;     // TxtAmount
    QString PerCent;    // the text of CboPerC
    QString Thema;      // the caption of LblThema
    int KindIndex = -1;
    int UnitsIndex = -1;
    bool OptAmount = false;
    bool OptPerCent = false;
};

using SummerDriverView = StudyDriverView;

enum class SummerRunResult { Stopped, ResultsShown };


// Whether a study refused by the soundness check (verdict, English units) is
// refused because its supply air cannot take up the room's moisture: the
// moisture balance itself, or any refusal of a mixing study whose room was
// given the humidity of outdoor air drier than it (the room humidity typed
// does not set its humidity then) and whose air does not take up the latent
// load.
bool MoistureNotTakenUp(const StudyState& s, SummerSoundness verdict);

// The message of a study whose results describe no unit that can exist:
// supply air that cannot take up the room's moisture says so; a room humidity
// too low keeps the message of an impossible coil state, with its advice to
// raise it; every other cause is named, with no advice.
QString UnsoundStudyText(bool moisture, UnsoundCause cause = UnsoundCause::RoomTooDry);

// Whether the study `typed` (its inputs as the driver passes them to the
// calculation, in the study's units) gives a unit that can exist with its
// room more humid, up to the highest relative humidity the window accepts:
// the advice of a refusal to raise the room humidity.
bool ShownWithMoreHumidRoom(const QString& kindWord, const StudyState& typed);

// Typed loads in the load unit in force to kcal/h.
double LoadToKcalh(double typed);

// One click of the calculate button. Every stop leaves Study.ErrorCode 0.
// `rerun` is the results window's calculation of the study in the other unit
// system (RecalculateOpenedSummerStudy): no question about a raised supply
// temperature and no results window; ResultsShown then means calculated.
SummerRunResult RunSummerCalculation(SummerDriverInput in, SummerDriverView& view, bool rerun = false);

// The texts and choices of the summer window once the study file `s` has been
// opened into it: the outdoor and room states, the loads, the fresh air and
// the kind of air handling, each as its box shows it (and so as the calculate
// button reads it; loads with two decimals, as a load box shows a load when
// it is left). The load-unit position and the title are left to the caller.
SummerDriverInput OpenedSummerInput(const StudyState& s);

// The study file `file` of unit code `unitCode` calculated as the summer
// window calculates it once opened: the load unit of the study taken, the
// texts of OpenedSummerInput, RunSummerCalculation without the window.
StudyRerun RecalculateOpenedSummerStudy(const StudyState& file, int16_t unitCode);
