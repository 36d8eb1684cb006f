#include "ResultsEntries.h"

#include "shell/Entries.h"

void RegisterResultsEntries() {}
