#pragma once
// Runs the thread's handlers (timers included) until a condition holds.
#include "platform/clock.h"
#include "platform/pump.h"

#include <cstdint>

namespace platform::testing {

// False when `ms` passed first.
template <class Condition> bool pumpUntil(Condition condition, std::uint32_t ms = 3000) {
    const std::uint32_t start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > ms)
            return false;
        PumpDelay(5);
    }
    return true;
}

} // namespace platform::testing
