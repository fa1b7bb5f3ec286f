#pragma once
// Which acquisition windows may be acquiring, from the steps taken. One is
// acquiring from when it opens until it is gone, or until a press of its
// Stop or Cancel has been answered with no press since that may start an
// acquisition. A window-manager close ends one only by taking its window
// away: a window may refuse it while it runs. A window does not show every
// acquisition it runs (an old unit's band refill runs behind no Stop), so a
// window that is open and not stopped counts as acquiring.
#include "testing/random_order/step.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace random_order {

// A press of a control: the window's and the control's names, and the
// caption the control shows when it is pressed (empty: any).
struct ControlPress {
    std::string window;
    std::string control;
    std::string caption;
};

class AcquisitionWindows {
public:
    // `starts` are the presses that may start an acquisition, in any window.
    AcquisitionWindows(std::vector<std::string> windows, std::vector<ControlPress> stops,
                       std::vector<ControlPress> starts);

    void stepStarting(const Step& step);
    // `performed` is false for a step that was skipped (its control was
    // disabled or gone): it stopped nothing. True when the step was a Stop
    // that stopped its window and left it open.
    bool stepDone(const Step& step, bool performed);

    // Whether the step presses one of the controls that start or stop an
    // acquisition, whatever it reads now.
    bool startsOrStops(const Step& step) const;

    // Whether an acquisition window is shown that has not been stopped.
    bool open() const;

private:
    struct State {
        QPointer<QWidget> window;
        bool stopped = false;
    };
    // A step under way: the window it stops, if it stops one, and how many
    // starts had been pressed when it began.
    struct Pressing {
        std::string stops;
        QPointer<QWidget> window;
        int startsBefore = 0;
    };

    // `clickedOnly`: a key step counts only where it clicks the control.
    bool pressed(const Step& step, const std::vector<ControlPress>& presses, bool clickedOnly) const;

    std::vector<std::string> windows_;
    std::vector<ControlPress> stops_;
    std::vector<ControlPress> starts_;
    int startsPressed_ = 0;
    std::map<std::string, State> states_;
    // Steps nest (one lands inside another's handler) and end in the reverse order.
    std::vector<Pressing> pressing_;
};

} // namespace random_order
