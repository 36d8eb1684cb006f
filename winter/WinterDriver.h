// The calculate button of the winter study window: checks, inputs into the
// study state, PSY_DAT.TMP, the calculation, PSY_RES.TMP and the results
// window.
//
// The window hands over the texts and positions of its controls and a view
// through which the driver clears boxes, moves the focus, shows the wait box
// and writes the fresh-air amount; everything else is plain code.
#pragma once

#include "shell/StudyDriverView.h"

#include <QString>

struct WinterDriverInput {
    QString EnvDB, EnvWB, EnvRH;
    QString SpaDB, SpaWB, SpaRH;
    QString Sens;
    QString Amount;        // TxtAmount
    QString PerCent;       // the text of CboPerC
    QString SF;            // TxtSF, the summer air flow of the same unit
    QString CoilText;      // the text of CboTo
    QString TempOut;       // TxtTempOut, the coil temperature while CboTo is hidden
    bool CoilListShown = true;
    QString Thema;         // the caption of LblThema
    int KindIndex = -1;
    int KindyIndex = -1;
    int UnitsIndex = -1;
    bool OptAmount = false;
    bool OptPerCent = false;
};

enum class WinterRunResult { Stopped, ResultsShown };

namespace winter {
// The missing-input message of Study.ErrorCode (1 to 5) under
// " ... ΠΡΟΣΟΧΗ !... ", after four beeps; other codes show nothing.
void PSMessage();
} // namespace winter

// One click of the calculate button. Every stop leaves Study.ErrorCode 0.
WinterRunResult RunWinterCalculation(WinterDriverInput in, StudyDriverView& view);
