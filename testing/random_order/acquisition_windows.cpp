// Random-order runs: which acquisition windows may be acquiring.
#include "testing/random_order/acquisition_windows.h"

#include "testing/random_order/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include <algorithm>

namespace random_order {
namespace {

QWidget* reachable(const std::string& name) {
    for (QWidget* w : reachableWindows())
        if (windowName(*w) == name)
            return w;
    return nullptr;
}

// The control a step acts on: a key to the window goes to its focus.
QWidget* target(QWidget& window, const Step& step) {
    if (step.control.empty())
        return step.action == Action::Key ? window.focusWidget() : nullptr;
    for (const NamedControl& c : namedControls(window))
        if (c.name == step.control)
            return c.widget;
    return nullptr;
}

// Whether a step clicks `control`, the control it goes to. Of the keys a
// run sends, only Enter clicks a button, and only a push button that takes it
// as its default. A control of another kind is taken to act on the key.
bool keyClicks(const Step& step, const QWidget* control) {
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    if (step.action != Action::Key || !button)
        return true;
    const auto* push = qobject_cast<const QPushButton*>(button);
    return step.argument == "Enter" && push && (push->autoDefault() || push->isDefault());
}

std::string nameIn(QWidget& window, const QWidget* control) {
    for (const NamedControl& c : namedControls(window))
        if (c.widget == control)
            return c.name;
    return {};
}

} // namespace

AcquisitionWindows::AcquisitionWindows(std::vector<std::string> windows, std::vector<ControlPress> stops,
                                       std::vector<ControlPress> starts)
    : windows_(std::move(windows)), stops_(std::move(stops)), starts_(std::move(starts)) {}

bool AcquisitionWindows::pressed(const Step& step, const std::vector<ControlPress>& presses,
                                 bool clickedOnly) const {
    if (step.action == Action::Close || step.action == Action::Event)
        return false;
    QWidget* window = reachable(step.window);
    QWidget* control = window ? target(*window, step) : nullptr;
    if (!control || (clickedOnly && !keyClicks(step, control)))
        return false;
    const std::string name = nameIn(*window, control);
    const auto* button = qobject_cast<QAbstractButton*>(control);
    const std::string caption = button ? button->text().toStdString() : std::string();
    return std::any_of(presses.begin(), presses.end(), [&](const ControlPress& p) {
        return p.window == step.window && p.control == name && (p.caption.empty() || p.caption == caption);
    });
}

void AcquisitionWindows::stepStarting(const Step& step) {
    Pressing p;
    // Any key to a start counts: an arrow key on an option button clicks the next one.
    if (pressed(step, starts_, false)) {
        ++startsPressed_;
        for (auto& [name, state] : states_)
            state.stopped = false;
    }
    const bool isAcquisitionWindow =
        std::find(windows_.begin(), windows_.end(), step.window) != windows_.end();
    // A key counts as a Stop only where it clicks the button it goes to.
    if (isAcquisitionWindow && pressed(step, stops_, true)) {
        p.stops = step.window;
        p.window = reachable(step.window);
    }
    p.startsBefore = startsPressed_;
    pressing_.push_back(p);
}

bool AcquisitionWindows::stepDone(const Step&, bool performed) {
    if (pressing_.empty())
        return false;
    const Pressing p = pressing_.back();
    pressing_.pop_back();
    // Answered, and nothing pressed since that may have started another acquisition.
    if (!performed || p.stops.empty() || !p.window || p.startsBefore != startsPressed_)
        return false;
    states_[p.stops] = State{p.window, true};
    // A window a Cancel or a close took away is nothing to watch.
    return p.window->isVisible();
}

bool AcquisitionWindows::startsOrStops(const Step& step) const {
    const auto same = [&](const ControlPress& p) {
        return p.window == step.window && p.control == step.control;
    };
    return step.action == Action::Click && (std::any_of(starts_.begin(), starts_.end(), same) ||
                                            std::any_of(stops_.begin(), stops_.end(), same));
}

bool AcquisitionWindows::open() const {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const std::string name = windowName(*w);
        if (!w->isVisible() || std::find(windows_.begin(), windows_.end(), name) == windows_.end())
            continue;
        const auto it = states_.find(name);
        if (it == states_.end() || it->second.window != w || !it->second.stopped)
            return true;
    }
    return false;
}

} // namespace random_order
