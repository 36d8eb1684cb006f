// The system beep. Beeps are counted so that tests can check them.
#pragma once

namespace platform {

void Beep();
int BeepCount();
void ResetBeepCount();
// Tests silence the real beep; the count still goes on.
void SetBeepSilent(bool silent);

} // namespace platform
