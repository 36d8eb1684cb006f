/*
 * Defines the shared study state and window entries, prepares results for a calculation, and finds
 * the current season's study window from the summer flag.
 */
#include "StudyState.h"

StudyState Study;

void ResetStudyState() { Study = StudyState{}; }

void MarkResultsNotComputed(StudyState& s, float marker)
{
    for (float* v : {&s.CoilDB, &s.CoilWB, &s.CoilH, &s.CoilWgr, &s.SupplyDB, &s.SupplyWB,
                     &s.SupplyH, &s.SupplyWgr, &s.NewSupplyDB, &s.NewSupplyWB, &s.NewSupplyH,
                     &s.NewSupplyWgr, &s.NewCoilDB, &s.NewCoilWB, &s.NewCoilH, &s.NewCoilWgr})
        *v = marker;
    // Value 3 is in neither list and keeps what it held.
    for (int i : {1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22})
        s.HighRHResults[static_cast<size_t>(i)] = marker;
    for (int i : {9, 15, 23, 24, 25, 26})
        s.HighRHResults[static_cast<size_t>(i)] = 0.0f;
    for (float* v : {&s.CoilRH, &s.NewCoilRH, &s.CoilLoad, &s.Reheat, &s.NewReheat, &s.NewAirFlow,
                     &s.NewCoilLoad})
        *v = 0.0f;
}

#include "Entries.h"
WindowEntries Entries;

StudyWindowEntries& WindowEntries::StudyWindowInForce()
{
    // Any non-zero flag counts (-1 or 1); with neither season set this gives the winter window.
    return StudyWindow(Study.IsSummer != 0 ? Season::Summer : Season::Winter);
}
