#pragma once
// Monotonic tick counter, unpumped sleep and the local time of day, behind a
// clock that tests can replace.
#include <cstdint>

namespace platform {

struct LocalTime {
    int year = 0;  // e.g. 2024
    int month = 0; // 1..12
    int day = 0;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic clock; wraps like the Windows tick count.
    virtual std::uint32_t tickMs() = 0;
    virtual LocalTime localNow() = 0;
};

// The clock in use; the system clock unless a test installed another.
Clock& clock();
// Installs a clock (not owned); nullptr restores the system clock.
void setClock(Clock* c);

std::uint32_t GetTickCount();
// Sleeps without running any event handler.
void Sleep(std::uint32_t ms);

// Milliseconds from `since` to now on the tick counter, wrap-safe.
inline std::uint32_t ticksSince(std::uint32_t since) {
    return GetTickCount() - since;
}

} // namespace platform
