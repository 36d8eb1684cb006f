// The checks of a summer study before its calculation and the numbered
// messages of the summer study window.
//
// CheckForLimits tests the design ranges and shows its own message;
// CheckPSValues tests plausibility and only sets Study.ErrorCode, which
// MessagesPS shows; PSMessage shows the messages of missing loads and fresh
// air. The window reads its boxes into SummerCheckInput and applies the
// clearing and the focus that the results name.
#pragma once

#include "shell/StudyDriverView.h"

#include <QString>
#include <QStringList>
#include <cstdint>


// A work file that cannot be written (a full disk, a folder without write
// permission) stops the calculation with this code's message.
inline constexpr int16_t kWorkFileUnwritable = -18;

// The texts of the boxes and the list positions that the checks read.
struct SummerCheckInput {
    QString EnvDB, EnvWB, EnvRH;
    QString SpaDB, SpaWB, SpaRH;
    QString Sens;
    int UnitsIndex = 0;  // position in the load-unit list (5: Btu/h with °F)
    int KindIndex = 0;   // position in the kind list (3: fresh air without loads)
};

// Sets MetricUnits/EnglishUnits from the units position, then tests the
// limits in order; the first failure sets Study.ErrorCode, shows its message
// (MessagesPS) and is returned. Bounds are accepted.
LimitCheckResult CheckForLimits(const SummerCheckInput& in);

// Plausibility checks; sets Study.ErrorCode to the code of the first failure
// (-1, -2, -5, -7) and leaves it alone when everything passes.
void CheckPSValues(const SummerCheckInput& in);

// Four beeps, then the box of Study.ErrorCode. For the kept-supply question
// (-100) Study.Answer becomes "YES", "NO" or "CANCEL". Returns the object name
// of the box that gets the focus afterwards ("" for none).
QString MessagesPS();

// Four beeps, then the box of the missing loads (code 1) or fresh air (2, 3)
// in Study.ErrorCode.
void PSMessage();

// The text of the kept-supply question for a supply temperature and its unit
// (0 °C, 1 °F).
QString KeptSupplyQuestion(float newSupplyDB, int16_t newSupplyEnglish);
