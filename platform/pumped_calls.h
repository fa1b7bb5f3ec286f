#pragma once
// The guard of the handlers that the driver's waits let in (PumpedCalls).
//
// The rule. The driver lets events run while it waits for the unit, so a
// click, a timer, a close or a signal can run inside another handler's
// driver call. Every window that calls the driver keeps one PumpedCalls (the
// main screen keeps one for its panels) and guards its handlers with it:
// - A handler that calls the driver holds a Scope for its whole run. While
//   any Scope is open, in any window, the driver's turn is taken.
// - Every tick that calls the driver, the main screen's and the tools', has
//   one check: it skips while the turn is taken (turnTaken()), whichever
//   window took it, for the unit answers one call at a time. A tick that
//   only reads what the driver holds, with no wait (the bench tool's live
//   displays), runs inside a wait too: what it shows is that wait's traffic.
// - An action that starts work of its own (a button of the main screen that
//   opens a window or switches the unit over, a Start) goes through
//   whenFree(): it runs at once when the turn is free, else from the event
//   loop once the last Scope has ended. A Stop, a Pause or a Cancel acts at
//   once: the running handler is to see it.
// - After each driver call a handler asks its scope whether it still
//   stands(): a Stop (stop()) or a close asked meanwhile ends it there,
//   before it starts a timer, a loop or a window.
// - A close asked while a Scope of its window is open is held (holdClose()):
//   the window may hide at once, but it goes only when the last of them has
//   ended, after what was left to follow them (afterCalls(), a Stop's rest).
//   A close from the desktop is never dropped: what runs is stopped as its
//   Stop would, and the close is held until that stop has completed. A
//   window that outlives its close (hidden, kept loaded) ends it
//   (closeEnded()), so that its next close is not taken for this one.
// - A handler that must not run inside itself marks its scope and returns
//   when it finds the mark set; what was asked of it meanwhile follows it.
#include <deque>
#include <functional>
#include <string_view>

class PumpedCalls {
    // The driver's turn, held by a scope or by an action that waited for it.
    class Turn {
    public:
        Turn();
        // The last turn held to end has the actions that wait for it run.
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
    };

public:
    class Scope {
    public:
        explicit Scope(PumpedCalls& calls);
        // `running` reads true for the scope's life: the mark of a handler
        // that must not run inside itself.
        Scope(PumpedCalls& calls, bool& running);
        // The last scope of the window to end runs what was held for it,
        // the follow-ups first, then a held close, with the turn still
        // taken.
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // False once a Stop or a close was asked since the scope began.
        bool stands() const;

    private:
        Turn turn_;
        PumpedCalls& calls_;
        unsigned stopsAtStart_;
        bool* running_ = nullptr;
    };

    PumpedCalls() = default;
    ~PumpedCalls();
    PumpedCalls(const PumpedCalls&) = delete;
    PumpedCalls& operator=(const PumpedCalls&) = delete;

    // Some handler, of any window, is inside its driver calls.
    static bool turnTaken();
    // One of this window's handlers is inside its driver calls.
    bool busy() const { return depth_ > 0; }

    // Runs `action` with the turn taken, now when it is free, else once it
    // is, after the actions asked for before it. An
    // action asked for in a named `slot` of this object takes the place of
    // the one that still waits there: of several asked for meanwhile, only
    // the last is made. A Stop or a close of this object drops what waits.
    void whenFree(std::function<void()> action, std::string_view slot = {});

    // Runs `action` once the last of this object's scopes has ended, with
    // the turn still taken, or now when none is open: the follow-up of what
    // runs. Follow-ups run in the order asked, before a held close.
    void afterCalls(std::function<void()> action);

    // What the open scopes were doing no longer stands; `rest` follows them
    // (afterCalls).
    void stop(std::function<void()> rest = {});

    // The window's close asks first: false when it may run now (from then
    // on the window is closing). True when it is not to run now: the window
    // is closing already, or a scope is open, and `close` (the close asked
    // again) then runs once the last has ended. Only the first close held
    // is kept.
    bool holdClose(std::function<void()> close);
    // A close is held or running.
    bool closing() const { return close_ != Close::None; }
    // The close has run and its window stays (hidden, still loaded): the
    // next close is a new one.
    void closeEnded();

private:
    enum class Close { None, Held, Running };

    void runHeld();
    // Runs the actions that wait, in the order asked, from the event loop
    // while the turn stays free.
    static void runWaitingLater();
    // Drops this object's actions that wait, in `slot` only when one is named.
    void dropWaiting(std::string_view slot = {});

    int depth_ = 0;
    unsigned stops_ = 0;
    std::deque<std::function<void()>> followUps_;
    std::function<void()> heldClose_;
    Close close_ = Close::None;
};
