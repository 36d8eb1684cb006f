// The calculate button of the winter study window: checks, inputs into the
// study state, PSY_DAT.TMP, the calculation, PSY_RES.TMP and the results
// window.
//
// The window hands over the texts and positions of its controls and a view
// through which the driver clears boxes, moves the focus, shows the wait box
// and writes the fresh-air amount; everything else is plain code.
#pragma once

#include "shell/Entries.h"
#include "shell/StudyDriverView.h"
#include "shell/StudyState.h"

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
// `rerun` is the results window's calculation of the study in the other unit
// system (RecalculateOpenedWinterStudy): no results window is shown, and
// ResultsShown then means calculated.
WinterRunResult RunWinterCalculation(WinterDriverInput in, StudyDriverView& view, bool rerun = false);

// The texts and choices of the winter window once the study file `s` of unit
// code `unitCode` has been opened into it in the load unit `unitWord`: the
// outdoor and room states, the load, the fresh air, the kind of air handling
// and of unit with its summer flow or coil leaving temperature, each as its
// box or list shows it (and so as the calculate button reads it). The
// load-unit position and the title are left to the caller.
WinterDriverInput OpenedWinterInput(const StudyState& s, int16_t unitCode, const QString& unitWord);

// The study file `file` of unit code `unitCode` calculated as the winter
// window calculates it once opened: the load unit of the study taken, the load
// and flow caches filled from the texts of OpenedWinterInput as the open
// button fills them, RunWinterCalculation without the window.
StudyRerun RecalculateOpenedWinterStudy(const StudyState& file, int16_t unitCode);
