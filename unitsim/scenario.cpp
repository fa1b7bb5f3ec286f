// The simulated unit's directives, from the command line or a script.
#include "unitsim/scenario.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace unitsim {

namespace {

// Accepts only a whole decimal number, optionally with a leading '-': from_chars takes no '+' or
// spaces, so "12ms" stops at 'm' and fails, and an overflowing value sets ec and fails the same
// way. Only then is the range checked, giving for example "70000 is outside 1..60000".
std::int64_t parseInt(std::string_view v, std::int64_t min, std::int64_t max) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        throw ScenarioError("'" + std::string(v) + "' is not a number");
    if (n < min || n > max)
        throw ScenarioError(std::to_string(n) + " is outside " + std::to_string(min) + ".." +
                            std::to_string(max));
    return n;
}

// "all" becomes the All sentinel, and numbers stop at All - 1 so that a typed number can never be
// mistaken for "all"; "0" gives 0.
int parseCount(std::string_view v) {
    return v == "all" ? All : static_cast<int>(parseInt(v, 0, All - 1));
}

// Limited to one day, 24 * 3600 * 1000 = 86,400,000 ms.
Millis parseMillis(std::string_view v) {
    return Millis(parseInt(v, 0, 24 * 3600 * 1000));
}

// Splits "a<sep>b"; b is empty when there is no separator.
std::pair<std::string_view, std::string_view> split(std::string_view v, char sep) {
    // Splits at the first separator only: "1.2.3" on '.' gives "1" and "2.3".
    const auto at = v.find(sep);
    if (at == std::string_view::npos)
        return {v, {}};
    return {v.substr(0, at), v.substr(at + 1)};
}

Version parseVersion(std::string_view v) {
    auto [major, rest] = split(v, '.');
    auto [minor, patch] = split(rest, '.');
    auto part = [](std::string_view p) {
        return static_cast<std::uint8_t>(p.empty() ? 0 : parseInt(p, 0, 254));
    };
    if (major.empty())
        throw ScenarioError("'" + std::string(v) + "' is not a version");
    return {part(major), part(minor), part(patch)};
}

// One of the words of an enumerated setting, as its value.
template <class Value, std::size_t N>
Value parseWord(std::string_view v, const std::pair<std::string_view, Value> (&words)[N]) {
    // The match is exact and case-sensitive, and the first matching word wins.
    for (const auto& [word, value] : words)
        if (v == word)
            return value;
    // The error lists every word: for two it reads "'x' is neither fm nor am", for more "'x' is
    // none of up, down, alternate".
    std::string names;
    for (const auto& [word, value] : words)
        names += (names.empty() ? "" : N == 2 ? " nor " : ", ") + std::string(word);
    throw ScenarioError("'" + std::string(v) + "' is " + (N == 2 ? "neither " : "none of ") + names);
}

Band parseBand(std::string_view v) {
    return parseWord<Band>(v, {{"fm", Band::Fm}, {"am", Band::Am}});
}

SweepOrder parseSweepOrder(std::string_view v) {
    return parseWord<SweepOrder>(
        v, {{"up", SweepOrder::Up}, {"down", SweepOrder::Down}, {"alternate", SweepOrder::Alternate}});
}

DialResult parseDialResult(std::string_view v) {
    return parseWord<DialResult>(v, {{"connect", DialResult::Connect},
                                     {"busy", DialResult::Busy},
                                     {"no-carrier", DialResult::NoCarrier}});
}

// Reads a comma-separated list. When no comma is left, comma - from is huge and substr takes the
// rest. An empty item, as after a trailing comma, matches no word and throws.
std::vector<DialResult> parseDialResults(std::string_view v) {
    std::vector<DialResult> results;
    for (std::size_t from = 0;;) {
        const auto comma = v.find(',', from);
        results.push_back(parseDialResult(v.substr(from, comma - from)));
        if (comma == std::string_view::npos)
            return results;
        from = comma + 1;
    }
}

// Any modem setting puts the modem in, so none is silently without effect.
ModemScenario& modem(Scenario& s) {
    // The first modem setting creates the modem with its defaults; later settings change only
    // their own field.
    if (!s.modem)
        s.modem.emplace();
    return *s.modem;
}

// An empty argument marks a switch; otherwise the argument is the placeholder shown in usage() and
// in the "needs a value" error.
struct DirectiveSpec {
    std::string_view name;
    std::string_view argument; // empty for a switch
    std::string_view help;
    void (*apply)(Scenario&, std::string_view);
};

// The order of this table is the order of the usage text; both scripts and options look names up
// here. A value in parentheses in the help is the default.
constexpr DirectiveSpec Directives[] = {
    {"two-byte", "", "read command frequencies in the two-byte code",
     [](Scenario& s, std::string_view) { s.twoByte = true; }},
    {"version", "X.Y[.Z]", "hardware version of the 'I' answer (1.7)",
     [](Scenario& s, std::string_view v) { s.version = parseVersion(v); }},
    {"old", "", "answer 'E' to 'I', as an old unit", [](Scenario& s, std::string_view) { s.old = true; }},
    {"period", "MS", "stream period (50)",
     [](Scenario& s, std::string_view v) { s.period = Millis(parseInt(v, 1, 60000)); }},
    {"answer-delay", "MIN[-MAX]", "answer delay in ms (5-20)",
     [](Scenario& s, std::string_view v) {
         // "5-20" gives 5 and 20, and "7" gives 7 for both; "20-5" throws. "-5" fails too, because
         // its empty low part is not a number.
         const auto [low, high] = split(v, '-');
         s.answerDelayMin = parseMillis(low);
         s.answerDelayMax = high.empty() ? s.answerDelayMin : parseMillis(high);
         if (s.answerDelayMax < s.answerDelayMin)
             throw ScenarioError("the longest delay is below the shortest");
     }},
    {"power-up-stream", "fm|am", "stream from power-up, before any command",
     [](Scenario& s, std::string_view v) { s.powerUpStream = parseBand(v); }},
    {"overmodulation", "", "modulation 110-125 %",
     [](Scenario& s, std::string_view) { s.conditions.overmodulation = true; }},
    {"weak-carrier", "", "field about 22 dBuV",
     [](Scenario& s, std::string_view) { s.conditions.weakCarrier = true; }},
    {"silence", "", "both audio channels near -60 dB (AM: no modulation)",
     [](Scenario& s, std::string_view) { s.conditions.silence = true; }},
    {"phase-inversion", "", "stereo phase near 180 degrees",
     [](Scenario& s, std::string_view) { s.conditions.phaseInversion = true; }},
    {"retune", "KHZ,FRAMES", "report a new frequency after FRAMES streamed frames",
     [](Scenario& s, std::string_view v) {
         // "98500,10" reports 98500 kHz after 10 frames; "98500" alone throws, because the empty
         // frame count is not a number.
         const auto [kHz, frames] = split(v, ',');
         s.retune = Retune{static_cast<std::uint32_t>(parseInt(kHz, 0, 200000)),
                           static_cast<int>(parseInt(frames, 0, All - 1))};
     }},
    {"sweep-order", "up|down|alternate", "order of the sweep frames (up)",
     [](Scenario& s, std::string_view v) { s.sweepOrder = parseSweepOrder(v); }},
    {"no-answer", "K|all", "ignore the first K commands",
     [](Scenario& s, std::string_view v) { s.noAnswer = parseCount(v); }},
    {"e-answer", "K|all", "answer 'E' to the first K commands that get an answer",
     [](Scenario& s, std::string_view v) { s.eAnswer = parseCount(v); }},
    {"ignore-bursts", "K|all", "keep sending through the first K stop bursts",
     [](Scenario& s, std::string_view v) { s.ignoreBursts = parseCount(v); }},
    {"garbage", "N", "send noise before every N-th frame",
     [](Scenario& s, std::string_view v) { s.garbageEvery = static_cast<int>(parseInt(v, 0, All - 1)); }},
    {"cut", "N", "cut every N-th frame short (no end byte)",
     [](Scenario& s, std::string_view v) { s.cutEvery = static_cast<int>(parseInt(v, 0, All - 1)); }},
    {"overlong", "N", "pad every N-th frame beyond 100 bytes",
     [](Scenario& s, std::string_view v) { s.overlongEvery = static_cast<int>(parseInt(v, 0, All - 1)); }},
    {"close-after-ms", "MS", "close the line MS after start",
     [](Scenario& s, std::string_view v) { s.closeAfter = parseMillis(v); }},
    {"close-after-frames", "N", "close the line after N frames sent",
     [](Scenario& s, std::string_view v) { s.closeAfterFrames = static_cast<int>(parseInt(v, 1, All - 1)); }},
    {"seed", "N", "seed of the measurement jitter (1)",
     [](Scenario& s, std::string_view v) {
         // The seed takes the whole unsigned 32-bit range.
         s.seed = static_cast<std::uint32_t>(parseInt(v, 0, 0xFFFFFFFF));
     }},
    {"modem", "", "put a modem in front of the unit: dial it with ATD",
     [](Scenario& s, std::string_view) { modem(s); }},
    {"dial-delay", "MS", "modem: time from the dial to its result (1500)",
     [](Scenario& s, std::string_view v) { modem(s).dialDelay = parseMillis(v); }},
    {"dial-result", "R[,R...]", "modem: connect, busy or no-carrier for successive dials (connect)",
     [](Scenario& s, std::string_view v) { modem(s).dialResults = parseDialResults(v); }},
    {"drop-after-ms", "MS", "modem: drop the line after MS in data mode",
     [](Scenario& s, std::string_view v) { modem(s).dropAfter = parseMillis(v); }},
    {"drop-after-frames", "N", "modem: drop the line after N unit frames relayed",
     [](Scenario& s, std::string_view v) {
         // The count starts at 1 because 0 in ModemScenario means never.
         modem(s).dropAfterFrames = static_cast<int>(parseInt(v, 1, All - 1));
     }},
};

// Searches the table in order and gives nullptr for an unknown name.
const DirectiveSpec* findDirective(std::string_view name) {
    const auto* it = std::find_if(std::begin(Directives), std::end(Directives),
                                  [name](const DirectiveSpec& d) { return d.name == name; });
    return it == std::end(Directives) ? nullptr : it;
}

// Also strips tabs and CR, so a script with CRLF line ends reads the same; a line of blanks gives
// an empty view.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

void applyDirective(Scenario& scenario, const Directive& d) {
    const std::string where = (d.line > 0 ? "line " + std::to_string(d.line) + ": " : std::string()) + d.name;
    const DirectiveSpec* spec = findDirective(d.name);
    if (!spec)
        throw ScenarioError(where + ": unknown directive");
    if (spec->argument.empty() && !d.value.empty())
        throw ScenarioError(where + ": takes no value");
    if (!spec->argument.empty() && d.value.empty())
        throw ScenarioError(where + ": needs a value " + std::string(spec->argument));
    try {
        spec->apply(scenario, d.value);
    } catch (const ScenarioError& e) {
        throw ScenarioError(where + ": " + e.what());
    }
}

// Applies the directives in order, so a later one overrides an earlier one for the same field. It
// stops at the first error and leaves the changes made so far in place.
void applyDirectives(Scenario& scenario, std::span<const Directive> directives) {
    for (const Directive& d : directives)
        applyDirective(scenario, d);
}

// Line numbers count every line from 1, blank and comment lines included, so errors point at the
// right line. A '#' anywhere ends the line, so no value can contain one. A last line without a
// newline is still read. Names are not checked here, only when applied.
std::vector<Directive> parseScript(std::string_view text) {
    std::vector<Directive> out;
    int lineNumber = 0;
    while (!text.empty()) {
        auto [line, rest] = split(text, '\n');
        text = rest;
        ++lineNumber;
        line = trim(split(line, '#').first);
        if (line.empty())
            continue;
        // The name runs up to the first space or tab, and the trimmed rest is the value; a line
        // with no gap has an empty value.
        const auto gap = line.find_first_of(" \t");
        const std::string_view name = line.substr(0, gap);
        const std::string_view value =
            gap == std::string_view::npos ? std::string_view() : trim(line.substr(gap));
        out.push_back({std::string(name), std::string(value), lineNumber});
    }
    return out;
}

CommandLine parseCommandLine(std::span<const std::string> args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (!arg.starts_with("--"))
            throw ScenarioError("unexpected argument '" + args[i] + "'");
        // Both "--period=50" and "--period 50" are accepted.
        auto [name, value] = split(arg.substr(2), '=');
        // Tells "--period=", whose value is empty, from "--period", which takes the next argument.
        // The empty value is later rejected by applyDirective as needing a value.
        const bool inlineValue = arg.find('=') != std::string_view::npos;
        // --help only sets the flag; parsing goes on, so later bad options still throw.
        if (name == "help") {
            cl.help = true;
            continue;
        }
        const bool processOption = name == "script" || name == "link" || name == "log";
        const DirectiveSpec* spec = findDirective(name);
        if (!processOption && !spec)
            throw ScenarioError("unknown option --" + std::string(name));
        // spec is not null here, because an unknown name has already thrown unless it is a process
        // option. A switch never takes the next argument, but "--old=x" keeps "x", which
        // applyDirective later rejects.
        const bool takesValue = processOption || !spec->argument.empty();
        if (takesValue && !inlineValue) {
            if (i + 1 == args.size())
                throw ScenarioError("--" + std::string(name) + " needs a value");
            value = args[++i];
        }
        if (name == "script")
            cl.scriptPath = value;
        else if (name == "link")
            cl.linkPath = value;
        else if (name == "log")
            cl.logPath = value;
        else
            cl.directives.push_back({std::string(name), std::string(value), 0});
    }
    return cl;
}

// The three process options come first, written by hand, then every directive from the table.
std::string usage() {
    std::string text = "usage: unitsim [options]\n"
                       "  --link PATH          symlink to the device, removed on exit\n"
                       "  --log FILE           log received bytes, sent frames and events\n"
                       "  --script FILE        directives, one a line (name value); options override them\n";
    for (const DirectiveSpec& d : Directives) {
        std::string left = "  --" + std::string(d.name);
        if (!d.argument.empty())
            left += " " + std::string(d.argument);
        // Pads the left column to 23 characters and leaves at least one space: "  --period MS" (13
        // chars) gets 10 spaces, and a longer one gets exactly one.
        left.resize(std::max<std::size_t>(left.size() + 1, 23), ' ');
        text += left + std::string(d.help) + "\n";
    }
    return text;
}

} // namespace unitsim
