// Random-order runs: the rule that an acquisition ends with its window or its Stop.
#include "testing/random_order/acquisition_watch.h"

#include <chrono>
#include <cstdio>

namespace random_order {
namespace {

constexpr std::int64_t Ms = 1'000'000;
constexpr std::int64_t Grace = 1000 * Ms;
// Checks further apart than this may have missed an acquisition that began
// and ended between them: the idle time counts afresh from the later one.
constexpr std::int64_t LongestUnseen = 300 * Ms;

std::string commandName(const UnitCommand& c) {
    if (c.letter() == 'F')
        return "frequency-response command";
    return c.frame.size() > 6 ? "sweep command" : "level command";
}

std::string seconds(std::int64_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(ns) / 1e9);
    return text;
}

} // namespace

std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

AcquisitionWatch::AcquisitionWatch(const std::string& unitLog, std::int64_t unitStartNs)
    : log_(unitLog), unitStartNs_(unitStartNs) {}

std::string AcquisitionWatch::check(bool acquiring, std::int64_t now) {
    if (acquiring || (lastCheckNs_ != 0 && now - lastCheckNs_ > LongestUnseen)) {
        idleSinceNs_.reset();
        sinceIdle_.clear();
    }
    if (!acquiring && !idleSinceNs_)
        idleSinceNs_ = now;
    lastCheckNs_ = now;

    std::string broke;
    for (const UnitCommand& c : log_.newCommands()) {
        // The unit's clock starts at or after unitStartNs_: this is the earliest the command can have come.
        const std::int64_t at = unitStartNs_ + c.ms * Ms;
        if (c.letter() == 'N')
            lastTuneNs_ = at;
        if (!isAcquisitionCommand(c))
            continue;
        lastAcquisitionNs_ = at;
        if (!idleSinceNs_)
            continue;
        sinceIdle_.push_back(at - *idleSinceNs_);
        if (broke.empty() && at > *idleSinceNs_ + Grace)
            broke = "acquisition goes on after it ended\na " + commandName(c) + " (" + hexText(c.frame) +
                    ") reached the unit " + seconds(at - *idleSinceNs_) +
                    " s after the program last showed an acquisition (unit time " + std::to_string(c.ms) +
                    " ms)";
    }
    if (broke.empty())
        return broke;
    broke += "\nthe acquisition commands since, in seconds:";
    for (const std::int64_t t : sinceIdle_)
        broke += " " + seconds(t);
    return broke;
}

} // namespace random_order
