#include "SummerEntries.h"

#include "shell/Entries.h"

void RegisterSummerEntries() {}
