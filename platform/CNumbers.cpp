#include "platform/CNumbers.h"

namespace platform {

CNumbers::CNumbers()
{
    previous_ = uselocale(nullptr);
    // The thread's present locale, with its numbers as in C.
    if (const locale_t base = duplocale(previous_)) {
        own_ = newlocale(LC_NUMERIC_MASK, "C", base);
        if (own_ == nullptr)
            freelocale(base);
    }
    if (own_ != nullptr)
        uselocale(own_);
}

CNumbers::~CNumbers()
{
    if (own_ == nullptr)
        return;
    uselocale(previous_);
    freelocale(own_);
}

} // namespace platform
