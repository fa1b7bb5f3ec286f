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
    // What runs here may open scopes of its own; their end runs the rest.
    while (!busy() && (!rests_.empty() || heldClose_)) {
        std::function<void()> next;
        if (!rests_.empty()) {
            next = std::move(rests_.front());
            rests_.pop_front();
        } else {
            next = std::exchange(heldClose_, nullptr);
        }
        next();
    }
}
