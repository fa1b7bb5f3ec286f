// A window's driver calls (PumpedCalls), and what a Stop or a close leaves for later.
#include "analyzer/main/pumped_calls.h"

#include <utility>

PumpedCalls::Scope::Scope(PumpedCalls& calls) : calls_(calls), stopsAtStart_(calls.stops_) {
    ++calls_.depth_;
}

PumpedCalls::Scope::~Scope() {
    if (--calls_.depth_ == 0)
        calls_.runHeld();
}

bool PumpedCalls::Scope::stands() const {
    return calls_.stops_ == stopsAtStart_ && !calls_.heldClose_;
}

void PumpedCalls::stop(std::function<void()> rest) {
    ++stops_;
    if (!rest)
        return;
    if (busy())
        rests_.push_back(std::move(rest));
    else
        rest();
}

bool PumpedCalls::holdClose(std::function<void()> close) {
    if (!busy())
        return false;
    if (!heldClose_)
        heldClose_ = std::move(close);
    return true;
}

void PumpedCalls::runHeld() {
    // The rests run as one more handler inside its calls, so that a close
    // landing in a rest's own driver call is held until every rest is done.
    ++depth_;
    while (!rests_.empty()) {
        std::function<void()> next = std::move(rests_.front());
        rests_.pop_front();
        next();
    }
    --depth_;
    // The close may free the window and this object with it: nothing here
    // after it.
    if (std::function<void()> close = std::exchange(heldClose_, nullptr))
        close();
}
