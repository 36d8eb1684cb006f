// The kinds of air handling of a study as the study windows list them:
// 0 recirculated air mixed with fresh air, 1 all the air recirculated, 2 all
// the air fresh and taking the loads, 3 all the air fresh without the loads.
#pragma once

#include <QString>

struct StudyState;

// The kind word of a position of the kind list ("AAA_NA", "AA_100",
// "NA_PAF", "NA_DPF"; "" for none).
QString KindWord(int kindIndex);

// Sets KindMixing, KindRecirc100, KindFresh100 and FreshAirLoads of Study for
// a position of the kind list; any other position changes nothing.
void SetKindFlags(int kindIndex);

// The position of the kind list for the kind flags of a study (the first
// flag that applies: mixing, recirculation, all fresh with or without the
// loads); -1 when none does.
int KindIndexOfFlags(const StudyState& s);
