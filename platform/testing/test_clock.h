#pragma once
// A clock for tests whose ticks move by hand; installed for its lifetime.
// The local time is `now`, or, when `readings` is not empty, one entry a
// reading with the last repeated. (FixedLocalTime keeps the real ticks.)
#include "platform/clock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::testing {

class TestClock final : public Clock {
public:
    explicit TestClock(LocalTime localTime = {}) : now(localTime) { setClock(this); }
    ~TestClock() override { setClock(nullptr); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    std::uint32_t tickMs() override { return ms; }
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
};

} // namespace platform::testing
