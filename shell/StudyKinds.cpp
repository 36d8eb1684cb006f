/*
 * Translates between a position of the kind list, its word and the flags in the study state. For
 * positions 0 to 3, KindIndexOfFlags gives back what SetKindFlags stored, so a change to one needs
 * the same change in the other.
 */
#include "StudyKinds.h"

#include "StudyState.h"

QString KindWord(int kindIndex)
{
    switch (kindIndex) {
    case 0: return QStringLiteral("AAA_NA");
    case 1: return QStringLiteral("AA_100");
    case 2: return QStringLiteral("NA_PAF");
    case 3: return QStringLiteral("NA_DPF");
    default: return {};
    }
}

void SetKindFlags(int kindIndex)
{
    StudyState& s = Study;
    switch (kindIndex) {
    case 0: s.KindMixing = 1; s.KindRecirc100 = 0; s.KindFresh100 = 0; s.FreshAirLoads = 0; break;
    case 1: s.KindMixing = 0; s.KindRecirc100 = 1; s.KindFresh100 = 0; s.FreshAirLoads = 0; break;
    // Positions 2 and 3 differ only in FreshAirLoads.
    case 2: s.KindMixing = 0; s.KindRecirc100 = 0; s.KindFresh100 = 1; s.FreshAirLoads = 2; break;
    case 3: s.KindMixing = 0; s.KindRecirc100 = 0; s.KindFresh100 = 1; s.FreshAirLoads = 1; break;
    default: break;
    }
}

int KindIndexOfFlags(const StudyState& s)
{
    if (s.KindMixing) return 0;
    if (s.KindRecirc100) return 1;
    // KindFresh100 with FreshAirLoads at 0 matches neither line and ends in -1.
    if (s.KindFresh100 && s.FreshAirLoads == 2) return 2;
    if (s.KindFresh100 && s.FreshAirLoads == 1) return 3;
    return -1;
}
