// Fills the entries of the shell with the study-file dialogs.
#pragma once

void RegisterFilesEntries();
