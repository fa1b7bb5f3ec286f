/*
 * Tracks, for each listed acquisition window, the presses a random-order test makes on it, so that
 * open() can tell whether one is shown and not yet stopped. stepStarting counts a press and notes
 * whether it is a stopping one. stepDone then marks the window stopped only if that press is still
 * the latest. State is kept by window name and starts afresh when the name finds a different
 * widget.
 */
#include "platform/gui/testing/random_order/acquisition_windows.h"

#include "platform/gui/testing/random_order/controls.h"

#include <QAbstractButton>
#include <QApplication>

#include <algorithm>

namespace random_order {
namespace {

QWidget* reachable(const std::string& name) {
    for (QWidget* w : reachableWindows())
        if (windowName(*w) == name)
            return w;
    return nullptr;
}

// Only a button gives its text; any other control gives empty, which matches no required caption.
QString captionOf(QWidget& window, const std::string& control) {
    for (const NamedControl& c : namedControls(window))
        if (c.name == control)
            if (auto* button = qobject_cast<QAbstractButton*>(c.widget))
                return button->text();
    return {};
}

} // namespace

AcquisitionWindows::AcquisitionWindows(std::vector<std::string> windows, std::vector<StopControl> stops)
    : windows_(std::move(windows)), stops_(std::move(stops)) {}

AcquisitionWindows::State* AcquisitionWindows::stateOf(const std::string& windowName) {
    if (std::find(windows_.begin(), windows_.end(), windowName) == windows_.end())
        return nullptr;
    QWidget* window = reachable(windowName);
    if (!window)
        return nullptr;
    State& s = states_[windowName];
    // A reopened window under the same name loses the old presses and stopped flag.
    if (s.window != window)
        s = State{window};
    return &s;
}

bool AcquisitionWindows::stops(const Step& step) const {
    if (step.action == Action::Close)
        return true;
    if (step.action != Action::Click)
        return false;
    QWidget* window = reachable(step.window);
    for (const StopControl& s : stops_)
        if (s.window == step.window && s.control == step.control &&
            (s.caption.empty() || (window && captionOf(*window, s.control).toStdString() == s.caption)))
            return true;
    return false;
}

void AcquisitionWindows::stepStarting(const Step& step) {
    State* s = stateOf(step.window);
    if (!s)
        return;
    ++s->presses;
    s->stopped = false;
    // E.g. a Stop click as third press gives presses 3, stopPress 3; any later press sets stopped
    // false again.
    s->stopPress = stops(step) ? s->presses : -1;
}

void AcquisitionWindows::stepDone(const Step& step) {
    const auto it = states_.find(step.window);
    // Answered, and nothing else pressed on the window since it was pressed.
    if (it != states_.end() && it->second.window && it->second.stopPress == it->second.presses)
        it->second.stopped = true;
}

bool AcquisitionWindows::open() const {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const std::string name = windowName(*w);
        if (!w->isVisible() || std::find(windows_.begin(), windows_.end(), name) == windows_.end())
            continue;
        const auto it = states_.find(name);
        // A listed visible window with no state, or state for another widget, counts as acquiring.
        if (it == states_.end() || it->second.window != w || !it->second.stopped)
            return true;
    }
    return false;
}

} // namespace random_order
