// The summer window's users of the psychrometric kernel: the air-state
// routines of the outdoor and room boxes, the conversions of the study state
// between the metric display units and the English calculation units, and the
// resets of the study values.
#pragma once

#include "psychro/Psychro.h"
#include "shell/StudyState.h"

#include <QString>

// `FindWB_AH`: wet bulb and humidity ratio (gr/lb) of the outdoor ("n") or room
// ("x") air from its dry bulb and relative humidity (%). `metric` is true when
// the units list shows a °C entry (index 0 to 4): the dry bulbs (arguments 2
// and 6, working copies) are converted in place to °F, and so is the study's
// wet bulb of the other air state. The wet bulb found (°F) goes to argument 3
// or 7 and to `Study.OutWB` or `Study.RoomWB`; 7000 W goes to argument 5 or 9.
// The start of the search depends on `Study.IsSummer`.
void FindWB_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, bool metric);

// `FindRH_AH`: relative humidity and humidity ratio (gr/lb) from dry bulb and
// wet bulb. Copies arguments 3 and 7 into `Study.OutWB` and `Study.RoomWB`
// (then converted to °F on a metric study, with the dry-bulb copies). The
// outdoor call ("n") returns the relative humidity as a fraction in argument
// 4, the room call ("x") in percent in argument 8.
void FindRH_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, bool metric);

// `Convert_British`: the study inputs from metric to English units.
void Convert_British(StudyState& s = Study);
// `Convert_Metric`: inputs and results back to the metric display
// units (loads stay in Btu/h when `MetricUnits` is 32).
void Convert_Metric(StudyState& s = Study);
// `PSInitialize`: clears the study values when the summer window loads.
void PSInitialize(StudyState& s = Study);
// `ZeroVariables`: marks the results as not computed before a calculation.
void ZeroVariables(StudyState& s = Study);
