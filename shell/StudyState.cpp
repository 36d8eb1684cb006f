#include "StudyState.h"

StudyState Study;

void ResetStudyState() { Study = StudyState{}; }

#include "Entries.h"
WindowEntries Entries;
