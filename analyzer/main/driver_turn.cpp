// The turn at the driver that the program's handlers take one at a time.
#include "analyzer/main/driver_turn.h"

#include <QObject>
#include <QTimer>

namespace {

bool turnTaken = false;

} // namespace

DriverTurn::DriverTurn() : owned_(!turnTaken) {
    turnTaken = true;
}

DriverTurn::~DriverTurn() {
    if (owned_)
        turnTaken = false;
}

bool DriverTurn::taken() {
    return turnTaken;
}

void DriverTurn::runWhenFree(QObject* context, std::function<void()> action) {
    if (turnTaken) {
        QTimer::singleShot(10, context, [context, action] { runWhenFree(context, action); });
        return;
    }
    const DriverTurn turn;
    action();
}
