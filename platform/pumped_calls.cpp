// The guard of the handlers that the driver's waits let in (PumpedCalls).
#include "platform/pumped_calls.h"

#include "platform/pump.h"

#include <string>
#include <utility>

namespace {

// The program's GUI thread is its only thread: one turn per process.
int turnsHeld = 0;

struct WaitingAction {
    PumpedCalls* calls;
    std::function<void()> action;
    std::string slot;
};

std::deque<WaitingAction>& waitingActions() {
    static std::deque<WaitingAction> actions;
    return actions;
}

} // namespace

PumpedCalls::Turn::Turn() {
    ++turnsHeld;
}

PumpedCalls::Turn::~Turn() {
    if (--turnsHeld == 0)
        runWaitingLater();
}

PumpedCalls::Scope::Scope(PumpedCalls& calls) : calls_(calls), stopsAtStart_(calls.stops_) {
    ++calls_.depth_;
}

PumpedCalls::Scope::Scope(PumpedCalls& calls, bool& running) : Scope(calls) {
    running_ = &running;
    running = true;
}

PumpedCalls::Scope::~Scope() {
    if (running_)
        *running_ = false;
    if (--calls_.depth_ == 0)
        calls_.runHeld();
}

bool PumpedCalls::Scope::stands() const {
    return calls_.stops_ == stopsAtStart_ && calls_.close_ == Close::None;
}

PumpedCalls::~PumpedCalls() {
    dropWaiting();
}

bool PumpedCalls::turnTaken() {
    return turnsHeld > 0;
}

void PumpedCalls::whenFree(std::function<void()> action, std::string_view slot) {
    if (turnsHeld == 0 && waitingActions().empty()) {
        const Turn turn;
        action();
        return;
    }
    if (!slot.empty())
        dropWaiting(slot);
    waitingActions().push_back({this, std::move(action), std::string(slot)});
}

void PumpedCalls::afterCalls(std::function<void()> action) {
    if (busy())
        followUps_.push_back(std::move(action));
    else
        action();
}

void PumpedCalls::stop(std::function<void()> rest) {
    ++stops_;
    dropWaiting();
    if (rest)
        afterCalls(std::move(rest));
}

bool PumpedCalls::holdClose(std::function<void()> close) {
    if (close_ != Close::None)
        return true;
    dropWaiting();
    if (!busy()) {
        close_ = Close::Running;
        return false;
    }
    close_ = Close::Held;
    heldClose_ = std::move(close);
    return true;
}

void PumpedCalls::closeEnded() {
    if (close_ == Close::Running)
        close_ = Close::None;
}

void PumpedCalls::runHeld() {
    // The follow-ups run as one more handler inside its calls, so that a
    // close landing in one's own driver call is held until all are done.
    ++depth_;
    while (!followUps_.empty()) {
        std::function<void()> next = std::move(followUps_.front());
        followUps_.pop_front();
        next();
    }
    --depth_;
    if (close_ != Close::Held)
        return;
    // The close asked again, now that it may run. It may free the window
    // and this object with it: nothing here after it.
    close_ = Close::None;
    std::exchange(heldClose_, nullptr)();
}

void PumpedCalls::runWaitingLater() {
    static bool posted = false;
    if (posted || waitingActions().empty())
        return;
    // From the event loop, not from the end of whatever handler let the
    // turn go: that handler's own code after its scope runs first.
    posted = platform::pump().post([] {
        std::deque<WaitingAction>& actions = waitingActions();
        while (turnsHeld == 0 && !actions.empty()) {
            WaitingAction next = std::move(actions.front());
            actions.pop_front();
            const Turn turn;
            next.action();
        }
        posted = false;
    });
}

void PumpedCalls::dropWaiting(std::string_view slot) {
    std::erase_if(waitingActions(), [this, slot](const WaitingAction& w) {
        return w.calls == this && (slot.empty() || w.slot == slot);
    });
}
