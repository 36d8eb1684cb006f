// Numbers written and read by the C library with a decimal point, whatever
// the regional format of the process. The application object hands the
// user's locale to the C library at start; under a Greek one printf writes
// "28,4" and strtod stops at a point. Code that reaches the C library's
// number formatting on the way to a file (the workbook writer formats every
// value, width and margin with printf) runs with a CNumbers alive.
#pragma once

#include <locale.h>

namespace platform {

// While it lives, the calling thread formats and reads numbers as the C
// locale does; every other category (texts, messages) stays the process's.
// The thread's own locale comes back when it goes, so guards nest, and other
// threads never see the change.
class CNumbers {
public:
    CNumbers();
    ~CNumbers();
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;
    // False where the system had no room for the locale: the thread's
    // numbers are then as they were, and nothing may be written.
    bool ok() const { return own_ != nullptr; }

private:
    locale_t own_ = nullptr;       // the thread's locale with C numbers; null where it could not be made
    locale_t previous_ = nullptr;  // the thread's locale before
};

} // namespace platform
