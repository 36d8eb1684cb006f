// Test helpers that fill in the summer study window as a user does.
#pragma once

#include "StudyWindowFixture.h"
#include "shell/LoadUnits.h"
#include "summer/FrmPsyDat.h"
#include "summer/SummerDriver.h"
#include "summer/SummerPsychro.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <cmath>

// The study state the summer window opens on for a study of its own: English
// separators, the data window active, summer, and the given title.
inline void UseSummerWindowStudy(const QString& title) { UseStudyWindowStudy(title, &StudyState::IsSummer); }

// The study state for a click of the calculate button driven without its
// window: English separators, a study of its own, the season still open, and
// the load unit at its position in the units list (1 watts ... 6 Btu/h, °F).
inline void UseDriverStudy(int16_t unitsPosition)
{
    ResetStudyState();
    UseEnglishSeparators();
    Study.IndependentStudy = -1;
    Study.IsSummer = -1;
    SetLoadUnits(unitsPosition, nullptr);
}

// The outdoor and room states of a study driven without its window, typed as
// the window takes them: the dry bulbs (°F, or °C to 0.1 on a metric study),
// the relative humidities with the decimals given, and the wet bulbs that go
// with them.
inline void TypeAirStates(SummerDriverInput& in, bool metric, double outF, float outRH, int outRhDecimals,
                          double roomF, float roomRH, int roomRhDecimals)
{
    float outDB = float(outF), roomDB = float(roomF), outWB = 0, roomWB = 0, outAH = 0, roomAH = 0;
    FindWB_AH(QStringLiteral("n"), outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, false);
    FindWB_AH(QStringLiteral("x"), outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, false);
    const auto text = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    const auto temperature = [&](double f) { return metric ? text(std::round((f - 32) / 1.8 * 10) / 10, 1) : text(f, 1); };
    in.EnvDB = temperature(outF);
    in.EnvWB = temperature(outWB);
    in.EnvRH = text(outRH, outRhDecimals);
    in.SpaDB = temperature(roomF);
    in.SpaWB = temperature(roomWB);
    in.SpaRH = text(roomRH, roomRhDecimals);
}

// The worked study in °F: outdoor 95/75 °F, room 78/65 °F, 100000 and
// 20000 Btu/h, 1000 CFM of fresh air, mixing.
inline void TypeWorkedEnglishStudy(FrmPsyDat& w)
{
    w.CboUnits->setCurrentIndex(5);   // Btu/h with °F
    TypeIntoBox(w.TxtEnvDB, QStringLiteral("95"), w.CboKind);
    w.CmdWBn->click();
    TypeIntoBox(w.TxtEnvWB, QStringLiteral("75"), w.TxtSpaDB);
    TypeIntoBox(w.TxtSpaDB, QStringLiteral("78"), w.CboKind);
    w.CmdWBx->click();
    TypeIntoBox(w.TxtSpaWB, QStringLiteral("65"), w.TxtSens);
    TypeIntoBox(w.TxtSens, QStringLiteral("100000"), w.TxtLat);
    TypeIntoBox(w.TxtLat, QStringLiteral("20000"), w.TxtAmount);
    TypeIntoBox(w.TxtAmount, QStringLiteral("1000"), w.CboKind);
}
