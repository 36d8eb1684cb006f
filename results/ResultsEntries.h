// Fills the entries of the shell with the results window.
#pragma once

void RegisterResultsEntries();
