// The summer coil calculation `Calculate`: mixing of fresh and recirculated
// air, bypass factor, effective sensible heat factor, apparatus dew point,
// supply air flow, coil capacity, reheat, the fresh-air percentage loop, the
// 100 % fresh-air roads "NA_PAF" and "NA_DPF", and the high-humidity variant.
//
// How the calculation driver uses it:
//   1. ZeroVariables() (Psychro.h), set `Study.FreshAirGiven`, write
//      PSY_DAT.TMP with WriteStudyInputFile(kindWord) (shell/RecordFiles.h);
//   2. Calculate();
//   3. read `Study.ErrorCode`:
//        0                      results in `Study`, in English units; run
//                               Convert_Metric() for `MetricUnits` 1 or 32;
//        kCalcExcessFreshAir    (-15) the "NA_PAF" coil point is more humid than
//                               the room: hide the wait box, show MessagesPS for
//                               -15, then set ErrorCode to 0 and stop. The
//                               results have already been reset by ZeroVariables;
//        kCalcImpossible        (-16) the data lead to an impossible step (a zero
//                               supply flow, an apparatus dew point equal to the
//                               room dry bulb, a zero divisor, a search that
//                               cannot finish): show a message, set ErrorCode to
//                               0 and stop. Results reset as for -15. Within the
//                               input limits it comes from rooms too dry for
//                               any coil (a dew point far below 45 °F with a
//                               latent load) and, with 100 % fresh air taking
//                               the loads, from fresh air too humid for the
//                               coil to dry or whose bypassed part brings in
//                               more heat than the coil takes out (no flow
//                               carries the room's sensible load);
//        kCalcNotSettled        (-19) fresh air given as a percentage for which
//                               the supply flow does not settle: no supply
//                               flow carries that share of fresh air. Shown,
//                               reset and stopped as for -16;
//        kCalcRoomTooDryForCoil (-21) 100 % fresh air taking the loads, whose
//                               room is drier than the air the coil leaves at
//                               its lowest dew point: the room humidity typed
//                               is too low for the coil. Reset and stopped as
//                               for -16, with the message of a room humidity
//                               too low;
//        kCalcInputUnreadable   (-17) PSY_DAT.TMP could not be read whole: show a
//                               message, set ErrorCode to 0 and stop. `Study`
//                               is left as it was.
//   No result left in `Study` is ever NaN or infinite.
//
// Calculate() shows nothing itself; the messages belong to the window.
#pragma once

#include "SummerSoundness.h"
#include "shell/StudyState.h"

#include <QString>
#include <cstdint>

inline constexpr int16_t kCalcExcessFreshAir = -15;
inline constexpr int16_t kCalcImpossible = -16;
inline constexpr int16_t kCalcInputUnreadable = -17;
inline constexpr int16_t kCalcNotSettled = -19;
inline constexpr int16_t kCalcRoomTooDryForCoil = -21;

// Bounds of the repetitions that have none of their own.
inline constexpr int kFreshAirPercentMaxPasses = 100;
inline constexpr int kHighRHMaxPasses = 100;
inline constexpr int kFreshAirLoadsMaxPasses = 50;

// `Calculate`: sets `AppPath`, reads PSY_DAT.TMP from the program folder
// into the study state, converts a metric study to English units (Convert_British) and
// runs CalculateStudy with the kind word of the file.
void Calculate(StudyState& s = Study, UnsoundCause* stopCause = nullptr);

// The calculation proper on the inputs already in the study state (English units, as
// after the reading and conversion of Calculate), for the kind word given.
// Leaves the results in the state; sets its `ErrorCode` only when it stops (one
// of the codes above), so the driver's 0 stands after a complete calculation.
// Reads `FreshAirGiven`. Where it stops because the unit it finds cannot
// exist, `stopCause` (when given) says why, for the message: 100 % fresh air
// taking the loads whose only unit would leave the coil as fog (Fog), or of
// which no flow carries the room's sensible load (SensibleLoad); any other
// stop leaves CoilState.
void CalculateStudy(const QString& kindWord, StudyState& s = Study, UnsoundCause* stopCause = nullptr);
