#pragma once
// The rule that an acquisition ends when its window goes or its Stop is
// answered: no level, sweep or frequency-response command reaches the unit
// more than a second after the program last showed it running.
#include "testing/random_order/unit_commands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace random_order {

std::int64_t steadyNowNs();

class AcquisitionWatch {
public:
    AcquisitionWatch(const std::string& unitLog, std::int64_t unitStartNs);

    // Call at least every few tenths of a second with whether the program
    // shows an acquisition running now (the steady clock's `now`). Empty, or what broke.
    std::string check(bool acquiring, std::int64_t now);
    std::string check(bool acquiring) { return check(acquiring, steadyNowNs()); }

    // Steady-clock time of the last acquisition command and of the last
    // tune ('N'), in nanoseconds; 0 while there was none.
    std::int64_t lastAcquisitionNs() const { return lastAcquisitionNs_; }
    std::int64_t lastTuneNs() const { return lastTuneNs_; }
    // Since when the program has shown no acquisition, as far as the checks saw.
    std::optional<std::int64_t> idleSinceNs() const { return idleSinceNs_; }

private:
    UnitCommandLog log_;
    std::int64_t unitStartNs_;
    std::optional<std::int64_t> idleSinceNs_;
    // The acquisition commands since then, in nanoseconds after it.
    std::vector<std::int64_t> sinceIdle_;
    std::int64_t lastCheckNs_ = 0;
    std::int64_t lastAcquisitionNs_ = 0;
    std::int64_t lastTuneNs_ = 0;
};

} // namespace random_order
