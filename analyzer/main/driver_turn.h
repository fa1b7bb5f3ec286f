#pragma once
// The turn at the driver (DriverTurn) that the program's handlers take one at a time.
//
// The driver's waits run the program's handlers, so a timer or a button can
// fire inside another handler's driver call. A handler that talks to the
// driver takes the turn first: a refresh that finds it taken skips its
// tick, a user's action runs as soon as the turn is free.
#include <functional>

class QObject;

class DriverTurn {
public:
    DriverTurn();
    ~DriverTurn();
    DriverTurn(const DriverTurn&) = delete;
    DriverTurn& operator=(const DriverTurn&) = delete;

    // False when another handler held the turn already.
    explicit operator bool() const { return owned_; }

    static bool taken();
    // Runs `action` with the turn now, or once the turn is free while
    // `context` lives.
    static void runWhenFree(QObject* context, std::function<void()> action);

private:
    bool owned_;
};
