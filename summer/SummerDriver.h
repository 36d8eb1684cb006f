// The calculate button of the summer study window: checks, inputs into the
// study state, PSY_DAT.TMP, the calculation, PSY_RES.TMP and the results
// window.
//
// The window hands over the texts and positions of its controls and a view
// through which the driver clears boxes, moves the focus, shows the wait box
// and writes the fresh-air amount; everything else is plain code.
#pragma once

#include "shell/StudyDriverView.h"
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


// Typed loads in the load unit in force to kcal/h.
double LoadToKcalh(double typed);

// One click of the calculate button. Every stop leaves Study.ErrorCode 0.
SummerRunResult RunSummerCalculation(SummerDriverInput in, SummerDriverView& view);
