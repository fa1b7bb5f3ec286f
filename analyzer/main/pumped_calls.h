#pragma once
// A window's driver calls (PumpedCalls), and what a Stop or a close leaves for later.
//
// The driver's waits run the program's handlers, so a Stop, a close or a
// tick can land inside another handler's driver call. A window keeps one
// PumpedCalls; each of its handlers that calls the driver holds a Scope for
// its whole run and, after each call, asks the scope whether what it was
// doing still stands before it starts a timer, a loop or a window. What a
// Stop or a close leaves for later runs when the last scope has ended.
#include "analyzer/main/driver_turn.h"

#include <deque>
#include <functional>

class PumpedCalls {
public:
    class Scope {
    public:
        explicit Scope(PumpedCalls& calls);
        // The last scope to end runs what was held for it: the Stops'
        // remainders first, then a held close.
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // False once a Stop or a close was asked since the scope began.
        bool stands() const;

    private:
        PumpedCalls& calls_;
        unsigned stopsAtStart_;
        // The program's own waiting actions (switch-off, capture switch)
        // wait for the handler too.
        DriverTurn turn_;
    };

    // One of the window's handlers is inside its driver calls.
    bool busy() const { return depth_ > 0; }

    // What the open scopes were doing no longer stands; `rest` runs once
    // the last of them has ended, or now when none is open.
    void stop(std::function<void()> rest = {});

    // A close asked while a scope is open is held, and true is returned:
    // `close` runs once the last scope has ended, after the Stops'
    // remainders. Only the first close held meanwhile is kept. With no
    // scope open it returns false, and the caller closes now.
    bool holdClose(std::function<void()> close);

private:
    void runHeld();

    int depth_ = 0;
    unsigned stops_ = 0;
    std::deque<std::function<void()>> rests_;
    std::function<void()> heldClose_;
};
