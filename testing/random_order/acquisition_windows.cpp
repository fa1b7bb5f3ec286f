// Random-order runs: which acquisition windows may be acquiring.
#include "testing/random_order/acquisition_windows.h"

#include "testing/random_order/controls.h"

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

// The control a step acts on: a key to the window goes to its focus.
QWidget* target(QWidget& window, const Step& step) {
    if (step.control.empty())
        return step.action == Action::Key ? window.focusWidget() : nullptr;
    for (const NamedControl& c : namedControls(window))
        if (c.name == step.control)
            return c.widget;
    return nullptr;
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

bool AcquisitionWindows::pressed(const Step& step, const std::vector<ControlPress>& presses) const {
    if (step.action == Action::Close || step.action == Action::Event)
        return false;
    QWidget* window = reachable(step.window);
    QWidget* control = window ? target(*window, step) : nullptr;
    if (!control)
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
    if (pressed(step, starts_)) {
        ++startsPressed_;
        for (auto& [name, state] : states_)
            state.stopped = false;
    }
    const bool isAcquisitionWindow =
        std::find(windows_.begin(), windows_.end(), step.window) != windows_.end();
    if (isAcquisitionWindow && pressed(step, stops_)) {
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
