#pragma once
// What the simulated unit does: its settings and the faults it injects, set
// by directives from the command line (--name value) or a script (name value).
#include "unitsim/frequency_code.h"
#include "unitsim/measurement.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace unitsim {

using Millis = std::chrono::milliseconds;

// A count that never runs out ("all").
inline constexpr int All = std::numeric_limits<int>::max();

struct Version {
    std::uint8_t major = 1;
    std::uint8_t minor = 7;
    std::uint8_t patch = 0;
};

// A frequency change the unit reports by itself, after some streamed frames.
struct Retune {
    std::uint32_t kHz = 0;
    int afterFrames = 0;
};

enum class SweepOrder { Up, Down, Alternate };

enum class DialResult { Connect, Busy, NoCarrier };

// A modem in front of the unit, and how its calls go.
struct ModemScenario {
    Millis dialDelay{1500};
    // For successive dials, the last one repeating.
    std::vector<DialResult> dialResults{DialResult::Connect};
    // The line drops once, after this much time in data mode (all calls
    // together) or this many unit frames relayed, whichever comes first.
    std::optional<Millis> dropAfter;
    int dropAfterFrames = 0; // 0 is never
};

struct Scenario {
    bool twoByte = false;
    Version version;
    bool old = false; // answers 'E' to 'I'
    Millis period{50};
    Millis answerDelayMin{5};
    Millis answerDelayMax{20};
    std::optional<Band> powerUpStream;
    Conditions conditions;
    std::optional<Retune> retune;
    SweepOrder sweepOrder = SweepOrder::Up;
    // Commands and stop bursts affected, counted from the start.
    int noAnswer = 0;
    int eAnswer = 0;
    int ignoreBursts = 0;
    // Every n-th frame sent; 0 is never.
    int garbageEvery = 0;
    int cutEvery = 0;
    int overlongEvery = 0;
    std::optional<Millis> closeAfter;
    int closeAfterFrames = 0;
    std::uint32_t seed = 1;
    std::optional<ModemScenario> modem;
};

class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Directive {
    std::string name;
    std::string value;
    int line = 0; // script line, 0 on the command line
};

// Throws ScenarioError naming the directive (and the script line).
void applyDirective(Scenario& scenario, const Directive& directive);
void applyDirectives(Scenario& scenario, std::span<const Directive> directives);

// One directive per line; '#' starts a comment; blank lines are skipped.
std::vector<Directive> parseScript(std::string_view text);

struct CommandLine {
    std::vector<Directive> directives;
    std::string scriptPath;
    std::string linkPath;
    std::string logPath;
    bool help = false;
};

// Options as --name value or --name=value.
CommandLine parseCommandLine(std::span<const std::string> args);

std::string usage();

} // namespace unitsim
