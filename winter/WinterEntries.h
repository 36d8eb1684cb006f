// Puts the winter study window into the shell's entries.
#pragma once

void RegisterWinterEntries();
