// The clock: ticks, sleep and the time of day.
#include "platform/clock.h"

#include <ctime>
#include <sys/time.h>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    // The count is built in 64 bits and then cut to 32, so it wraps to 0 after 4294967296 ms,
    // about 49.7 days; the wrap-safe subtraction in ticksSince relies on this.
    std::uint32_t tickMs() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                          static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
    }

    LocalTime localNow() override {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        std::tm tm{};
        time_t secs = tv.tv_sec;
        localtime_r(&secs, &tm);
        // Microseconds divided by 10000 give hundredths from 0 to 99, e.g. 999999 gives 99.
        return LocalTime{tm.tm_year + 1900,
                         tm.tm_mon + 1,
                         tm.tm_mday,
                         tm.tm_hour,
                         tm.tm_min,
                         tm.tm_sec,
                         static_cast<int>(tv.tv_usec / 10000)};
    }
};

SystemClock systemClock;
Clock* current = &systemClock;

} // namespace

Clock& clock() {
    return *current;
}

void setClock(Clock* c) {
    // A null pointer restores the system clock, so current is never null.
    current = c ? c : &systemClock;
}

std::uint32_t GetTickCount() {
    return current->tickMs();
}

void Sleep(std::uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // When a signal interrupts nanosleep, it writes the time still left into ts, so the loop
    // sleeps only the rest: Sleep(1500) asks for 1 s plus 500000000 ns in total.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

} // namespace platform
