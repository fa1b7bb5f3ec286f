#pragma once
// One trial of a random-order run, in a process of its own: the program
// starts as its main starts it, then steps drawn from a seeded generator
// (or read from a step list) press its controls at random short intervals,
// and after every step, and every 50 ms besides, what must hold is checked.
// Each step is logged before it is taken, so a crash leaves the steps that
// led to it; a broken rule is written down and ends the process at once.
#include <cstdint>
#include <string>
#include <vector>

namespace random_order {

// How a trial process ends, besides a crash or the program's own exit code.
inline constexpr int TrialStepsDone = 0;     // the steps ran out and everything held
inline constexpr int TrialProgramEnded = 10; // the program ended by itself and everything held
inline constexpr int TrialRuleBroken = 97;   // what broke is in the failure file

inline constexpr char TrialFlag[] = "--random-order-trial";

struct TrialOptions {
    std::string program;
    std::string folder;
    std::string unitDevice;
    std::string unitLog;
    std::int64_t unitStartNs = 0;
    std::uint16_t udpPort = 0;
    std::uint64_t seed = 0;
    int seconds = 10;   // of random steps
    int maxSteps = 0;   // 0: no limit
    std::string replay; // a step list to take instead of random steps
    std::string stepsOut;
    std::string failureOut;
};

std::vector<std::string> trialArguments(const TrialOptions& options);
bool isTrial(int argc, char** argv);
// Runs the trial the arguments describe; the process's exit code.
int runTrial(int argc, char** argv);

} // namespace random_order
