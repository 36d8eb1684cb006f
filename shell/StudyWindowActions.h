// What the study windows of both seasons do alike: the exit button's question
// whether to end the program or to change the season, the season choice that
// follows a change, how the program ends, the manual and the recent studies.
#pragma once

#include "shell/Entries.h"

#include <functional>

enum class ExitChoice { EndProgram, ChangeSeason, Stay };

// Asks "... ΕΞΟΔΟΣ και από το Πρόγραμμα, ή ΑΛΛΑΓΗ Εποχής ..." (Yes ends the
// program, No changes the season, Cancel stays).
ExitChoice AskExitOrChangeSeason();

// Runs after the study window of the old season has unloaded: the season choice
// is shown until a season is chosen or the user confirms leaving the program.
// A chosen season opens its study window; otherwise the work files are deleted
// and the program ends. The program's closing on its last window is held off
// meanwhile.
void ChooseSeasonAgain();

// Unloads the study window of `season` when it is loaded, without its unload
// ending the program or clearing a change of season under way.
void UnloadStudyWindowOf(Season season);

// Ends the program: the handler set by the tests, else the program's event
// loop when one runs (outside it there is nothing to end).
void EndProgram();
// An empty handler restores the default.
void SetProgramEndHandler(std::function<void()> handler);

// Opens the user manual Vantora.pdf of the program folder with the desktop's
// viewer; nothing happens when it is missing.
void ShowUserManual();

// Ctrl+F2: the recent-studies list when RecentFiles.txt lies in the program
// folder, else the message that there are none.
void ShowRecentStudiesOrMessage();
