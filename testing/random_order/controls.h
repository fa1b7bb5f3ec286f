#pragma once
// The controls a user can reach in the windows open now, found by their
// object names, and the steps that press them. A modal window open keeps
// every other window out of reach, as it keeps the user's mouse out.
#include "testing/random_order/step.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

class QWidget;

namespace random_order {

// A control the program under test keeps the run away from (an edit whose
// text names a host to send to, for one).
using LeaveAlone = std::function<bool(const QWidget& control)>;

// The active modal window alone while one is open, else every visible
// top-level window but tooltips and popups; a minimised one only for its restore.
std::vector<QWidget*> reachableWindows();

// The name a step gives a window: its object name, else its class name.
std::string windowName(const QWidget& window);

// One control of a window, under the name a step gives it: its object name
// ("=" and its text for an unnamed button, the parent's name and ":k" for
// an unnamed button without text); a name that two controls share gets the
// name of the window's panel they lie on before it ("Form_D.Image1"), and
// "#k" after the first when that is shared too.
struct NamedControl {
    std::string name;
    QWidget* widget;
};
std::vector<NamedControl> namedControls(QWidget& window);

// Each step a user could take now, its argument drawn from `random`, grouped
// by kind, so that a run can weigh kinds rather than controls.
struct PossibleSteps {
    Steps clicks;       // buttons and picture buttons
    Steps choices;      // combo entries and list rows
    Steps slides;       // sliders and scroll bars
    Steps typing;       // text and keys into edits
    Steps windowKeys;   // a key to a window, where its focus is
    Steps closes;       // window-manager closes and restores
    Steps otherPresses; // clicks and double clicks on other named controls
};
PossibleSteps possibleSteps(std::mt19937& random, const LeaveAlone& leaveAlone);

// The control a step acts on in the windows open now; null when there is none.
QWidget* controlOf(const Step& step);

// A step that leaves its window: the window manager's close, Escape, or a
// press of a button captioned Cancel, Close, Ok or Exit (in the programs'
// three languages). A user takes them less often than the window's work.
bool leavesWindow(const Step& step);

enum class Outcome { Done, Skipped };
// Performs the step on the windows as they are now. A step whose window or
// control is gone, hidden, disabled, left alone or out of reach is skipped.
// Events are the program's: `event` performs them.
Outcome perform(const Step& step, const LeaveAlone& leaveAlone,
                const std::function<Outcome(const Step&)>& event);

} // namespace random_order
