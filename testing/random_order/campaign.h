#pragma once
// A random-order run of one program, driven from the test process: trials
// in processes of their own, one after another until the run's time is
// used, each from the working folder the one before left. A trial that
// breaks a rule, crashes or hangs is taken again with steps left out, for
// as long as the run may spend on it, and the shortest step list that still
// breaks the same rule is reported first, then every step taken.
#include "testing/random_order/program.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace random_order {

struct TrialCase {
    std::string title;   // what a report calls the case: "sondrel on hardware 1.5"
    std::string program; // the registered name
    bool withUnit = false;
    std::vector<std::string> unitOptions;
    // Writes the working folder's files: all of them before the first trial
    // (`first`), and before each later one what names its own unit and port.
    std::function<void(const TrialPlace& place, bool first)> prepare;
};

// A program against the simulated unit of hardware `version`, streaming from
// power-up: "sondrel on hardware 1.5".
TrialCase onStreamingUnit(const std::string& program, const std::string& version,
                          std::function<void(const TrialPlace& place, bool first)> prepare);

struct RunSettings {
    std::uint64_t seed = 0;
    int seconds = 12;       // of steps, all trials together
    int maxSteps = 0;       // 0: no limit
    int shrinkSeconds = 90; // spent on shortening a failing step list
    std::string replay;     // a step list taken once instead of random steps
};
// QM_RANDOM_ORDER_SEED (a new seed when unset), QM_RANDOM_ORDER_SECONDS,
// QM_RANDOM_ORDER_STEPS, QM_RANDOM_ORDER_SHRINK_SECONDS and
// QM_RANDOM_ORDER_REPLAY, each over its default.
RunSettings runSettings(int defaultSeconds);

struct RunResult {
    bool passed = false;
    std::string report; // a failure's seed, what broke and its steps; or what the run did
};
RunResult runRandomOrder(const TrialCase& trialCase, const RunSettings& settings);

// The test command's minute of random steps, shared by how much each
// program has to press: the analyzer has most windows and keeps the driver
// busiest, and runs on both hardware versions.
struct SecondsInTests {
    static constexpr int SondrelOnEachHardware = 20;
    static constexpr int Qm40testOnEachHardware = 5;
    static constexpr int Rostrel = 6;
    static constexpr int Beltower = 6;
};

// Runs the case with the settings of the environment (`defaultSeconds` of
// steps unless it says otherwise), prints its seed first and its outcome
// after, and fails the test when something broke.
void expectNothingBreaks(const TrialCase& trialCase, int defaultSeconds);

} // namespace random_order
