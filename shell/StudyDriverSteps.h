// Steps the calculate buttons of both seasons take alike on their way from the
// window's boxes to the calculation.
#pragma once

#include "shell/Numbers.h"
#include "shell/StudyDriverView.h"
#include "shell/StudyState.h"

#include <QString>

// A value out of its limits (marked by a negative `Study.ErrorCode`, its
// message already shown) stops the calculation: the mark is cleared, the boxes
// the check names are emptied and the focus goes where it says. True when
// stopped.
bool RefuseOutOfLimits(const LimitCheckResult& limits, StudyDriverView& view);

// An empty study title stops the calculation: its message is shown and the
// focus goes to the title button "CmdThema". True when stopped.
bool RefuseMissingTitle(const QString& thema, StudyDriverView& view);

// The fresh-air kind of Study ("C" an amount, "P" a percentage) from the
// fresh-air options and the kind flags already set.
void SetFreshAirKind(bool optAmount, bool optPerCent);

// The outdoor and room dry bulbs, wet bulbs and relative humidities of Study
// from the texts of a driver's input (its EnvDB ... SpaRH).
template <class DriverInput>
void StoreDesignConditions(const DriverInput& in)
{
    StudyState& s = Study;
    s.OutDB = static_cast<float>(ParseNumber(in.EnvDB));
    s.OutWB = static_cast<float>(ParseNumber(in.EnvWB));
    s.OutRH = static_cast<float>(ParseNumber(in.EnvRH));
    s.RoomDB = static_cast<float>(ParseNumber(in.SpaDB));
    s.RoomWB = static_cast<float>(ParseNumber(in.SpaWB));
    s.RoomRH = static_cast<float>(ParseNumber(in.SpaRH));
}

// Outdoor air warmer than the room is a summer study, cooler a winter one;
// equal temperatures leave the season marks as they are.
void SetSeasonFromTemperatures();
