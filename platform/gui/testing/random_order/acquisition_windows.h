#pragma once
// Which acquisition windows may be acquiring, from the steps taken: one is
// from when it opens until a press of its Stop or Cancel (or a window-manager
// close) has been answered with no other press on it since, or until it is
// gone. A window does not show every acquisition it runs (an old unit's
// band refill runs behind no Stop), so a window that is open and not
// stopped counts as acquiring.
#include "platform/gui/testing/random_order/step.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace random_order {

struct StopControl {
    std::string window;
    std::string control;
    std::string caption; // the text it must show to stop; empty: any
};

class AcquisitionWindows {
public:
    AcquisitionWindows(std::vector<std::string> windows, std::vector<StopControl> stops);

    void stepStarting(const Step& step);
    void stepDone(const Step& step);

    // Whether an acquisition window is shown that has not been stopped.
    bool open() const;

private:
    struct State {
        QPointer<QWidget> window;
        int presses = 0;
        int stopPress = -1; // the press that stops it while its handler runs
        bool stopped = false;
    };
    State* stateOf(const std::string& windowName);
    bool stops(const Step& step) const;

    std::vector<std::string> windows_;
    std::vector<StopControl> stops_;
    std::map<std::string, State> states_;
};

} // namespace random_order
