// Fills the shell's entry of the elementary-process window.
#pragma once

void RegisterProcessEntries();
