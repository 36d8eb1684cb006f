// Fills the entries of the shell with the summer study's windows.
#pragma once

void RegisterSummerEntries();
