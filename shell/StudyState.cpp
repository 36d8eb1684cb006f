#include "StudyState.h"

StudyState Study;

void ResetStudyState() { Study = StudyState{}; }

#include "Entries.h"
WindowEntries Entries;

StudyWindowEntries& WindowEntries::StudyWindowInForce()
{
    return StudyWindow(Study.IsSummer != 0 ? Season::Summer : Season::Winter);
}
