#pragma once
// A clock for tests, installed while it lives. The local time is `now`, or,
// when `readings` is not empty, one entry a reading with the last repeated.
// The ticks are `ms`, moved by hand, or the system's monotonic ones.
#include "platform/clock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::testing {

class TestClock final : public Clock {
public:
    enum class Ticks { ByHand, System };

    explicit TestClock(LocalTime localTime, Ticks ticks = Ticks::ByHand)
        : now(localTime), system_(ticks == Ticks::System ? &clock() : nullptr) {
        setClock(this);
    }
    ~TestClock() override { setClock(nullptr); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    std::uint32_t tickMs() override { return system_ ? system_->tickMs() : ms; }
    LocalTime localNow() override {
        ++localReadings;
        if (readings.empty())
            return now;
        return readings[std::min(localReadings, readings.size()) - 1];
    }

    LocalTime now;
    std::vector<LocalTime> readings;
    std::uint32_t ms = 0;
    std::size_t localReadings = 0;

private:
    Clock* system_;
};

} // namespace platform::testing
