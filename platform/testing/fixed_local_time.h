#pragma once
// A clock whose local time stands still while its tick counter runs, so
// timers and waits work as usual; installed for its lifetime.
#include "platform/clock.h"

#include <chrono>

namespace platform::testing {

class FixedLocalTime final : public Clock {
public:
    explicit FixedLocalTime(LocalTime now) : now(now) { setClock(this); }
    ~FixedLocalTime() override { setClock(nullptr); }
    FixedLocalTime(const FixedLocalTime&) = delete;
    FixedLocalTime& operator=(const FixedLocalTime&) = delete;

    std::uint32_t tickMs() override {
        using namespace std::chrono;
        return static_cast<std::uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    LocalTime localNow() override { return now; }

    LocalTime now;
};

} // namespace platform::testing
