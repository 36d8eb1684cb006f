// Waits that let window events run, measured on a monotonic clock.
#pragma once

#include <functional>

namespace platform {

// Lets pending window events run at least once, then again until `seconds`
// have passed or `stop` (when given) returns true.
void WaitSeconds(double seconds, const std::function<bool()>& stop = {});

// Lets pending window events run once.
void ProcessEvents();

} // namespace platform
