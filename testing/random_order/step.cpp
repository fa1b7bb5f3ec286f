// Random-order runs: one user action and its step-list line.
#include "testing/random_order/step.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>
#include <utility>

namespace random_order {
namespace {

constexpr std::array<std::pair<Action, std::string_view>, 9> ActionNames{{
    {Action::Click, "click"},
    {Action::DoubleClick, "dclick"},
    {Action::Select, "select"},
    {Action::Slide, "slide"},
    {Action::Type, "type"},
    {Action::Key, "key"},
    {Action::Close, "close"},
    {Action::Restore, "restore"},
    {Action::Event, "event"},
}};

// An empty field is written as "-". A field that is exactly "-" is written as %2D, so it is not
// read back as empty. For example, "9 a%," becomes "9%20a%25,".
std::string escaped(std::string_view text) {
    if (text.empty())
        return "-";
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c >= 0x7F || c == '%' || (text.size() == 1 && c == '-')) {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

// Reverses escaped: "-" gives an empty string. Each % needs two hex digits after it, or there is
// no result: in "Cmd%4", i+2 reaches the end.
std::optional<std::string> unescaped(std::string_view field) {
    if (field == "-")
        return std::string();
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= field.size())
            return std::nullopt;
        // Parses exactly the two characters after %. The end check refuses a partial parse such as
        // "%4G".
        const auto [end, error] = std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16);
        if (error != std::errc() || end != field.data() + i + 3)
            return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

} // namespace

// Searches the same table that parseStepLine uses. An Action missing from it is named "?", and its
// line will not parse back.
std::string_view actionName(Action action) {
    for (const auto& [a, name] : ActionNames)
        if (a == action)
            return name;
    return "?";
}

std::string stepLine(const Step& step) {
    std::string line = std::to_string(step.delayMs) + " " + std::string(actionName(step.action)) + " " +
                       escaped(step.window) + " " + escaped(step.control);
    if (!step.argument.empty())
        line += " " + escaped(step.argument);
    return line;
}

std::optional<Step> parseStepLine(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string delay, action, window, control, argument;
    // Fewer than four fields fails. So does a first field starting with '#', which makes comment
    // lines such as "# skipped" not steps. The argument is read only after this check, since it
    // may be absent.
    if (!(in >> delay >> action >> window >> control) || delay.front() == '#')
        return std::nullopt;
    in >> argument;
    Step step;
    const auto [end, error] = std::from_chars(delay.data(), delay.data() + delay.size(), step.delayMs);
    // from_chars accepts a leading '-', so "-5" parses here and is refused by the sign check.
    if (error != std::errc() || end != delay.data() + delay.size() || step.delayMs < 0)
        return std::nullopt;
    bool known = false;
    for (const auto& [a, name] : ActionNames)
        if (name == action) {
            step.action = a;
            known = true;
        }
    const auto w = unescaped(window), c = unescaped(control);
    // A missing argument is kept empty rather than passed to unescaped.
    const auto arg = argument.empty() ? std::optional<std::string>("") : unescaped(argument);
    if (!known || !w || !c || !arg)
        return std::nullopt;
    step.window = *w;
    step.control = *c;
    step.argument = *arg;
    return step;
}

Steps withoutSteps(const Steps& steps, std::size_t from, std::size_t count) {
    // With delays 10, 20, 30, 40, removing 2 steps from index 1 carries 50 onto the fourth step,
    // giving 90. Removed steps at the end carry their delays nowhere.
    Steps out(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(from, steps.size())));
    int carried = 0;
    for (std::size_t i = from; i < from + count && i < steps.size(); ++i)
        carried += steps[i].delayMs;
    for (std::size_t i = from + count; i < steps.size(); ++i) {
        out.push_back(steps[i]);
        // exchange makes only the first step after the gap take the carried time.
        out.back().delayMs += std::exchange(carried, 0);
    }
    return out;
}

std::string stepListText(const Steps& steps) {
    std::string text;
    for (const Step& s : steps)
        text += stepLine(s) + "\n" + (s.skipped ? std::string(SkippedLine) + "\n" : std::string());
    return text;
}

Steps parseStepList(std::string_view text) {
    Steps steps;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A "# skipped" line marks the step before it. One with no step before it is ignored, like
        // any other non-step line.
        if (const auto step = parseStepLine(line))
            steps.push_back(*step);
        else if (line == SkippedLine && !steps.empty())
            steps.back().skipped = true;
        // A last line without a newline is still read.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return steps;
}

} // namespace random_order
