/*
 * Each beep is counted before the silent flag is read; counter and flag are process-wide atomics,
 * shared by all callers.
 */
#include "platform/Beep.h"

#include <QApplication>
#include <atomic>

namespace platform {
namespace {
std::atomic<int> g_beepCount{0};
std::atomic<bool> g_silent{false};
} // namespace

void Beep()
{
    ++g_beepCount;
    if (!g_silent)
        QApplication::beep();
}

int BeepCount() { return g_beepCount; }
void ResetBeepCount() { g_beepCount = 0; }
void SetBeepSilent(bool silent) { g_silent = silent; }

} // namespace platform
