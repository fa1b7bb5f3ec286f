#pragma once
// One user action of a random-order run, and its line in a step list:
//   <delay ms> <action> <window> <control> [<argument>]
// The window and control are object names ("-" for the window itself);
// names and arguments are written with %XX for blanks, '%' and bytes
// outside printable ASCII, so a line splits at blanks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace random_order {

enum class Action {
    Click,       // a press and release of the left button
    DoubleClick, // a double click, on a list row when the argument names one
    Select,      // a combo entry or list row by index
    Slide,       // a slider or scroll bar: an action name or a position
    Type,        // text typed into an edit
    Key,         // a key pressed in a control: Enter, Escape, Backspace, Up, Down, Tab, or a character
    Close,       // the window manager's close of a window
    Restore,     // the window manager's restore of a minimised window (the taskbar's click)
    Event,       // something from outside the windows, which the program under test performs
};

struct Step {
    int delayMs = 0; // after the step before it was started
    Action action = Action::Click;
    std::string window;
    std::string control; // empty: the window itself
    std::string argument;
    // Found nothing to act on when it was taken; not part of its line.
    bool skipped = false;

    bool operator==(const Step&) const = default;
};
using Steps = std::vector<Step>;

std::string_view actionName(Action action);
std::string stepLine(const Step& step);
// Nothing for a line that is empty, a comment (#) or not a step.
std::optional<Step> parseStepLine(std::string_view line);

// The steps without `count` of them from `from` on; their delays go to the
// step after them, so the steps left keep their times.
Steps withoutSteps(const Steps& steps, std::size_t from, std::size_t count);

// A step taken that found nothing to act on is followed by this line.
inline constexpr char SkippedLine[] = "# skipped";

std::string stepListText(const Steps& steps);
Steps parseStepList(std::string_view text);

} // namespace random_order
