#include "driver/driver_call.h"

#include "driver/driver_state.h"
#include "driver/qm40.h"
#include "driver/serial_port.h"

namespace {

void freeRetired(DriverState& s) {
    // Freeing runs no handler, so nothing is retired meanwhile.
    while (!s.retiredDrivers.empty()) {
        QM40* d = s.retiredDrivers.back();
        s.retiredDrivers.pop_back();
        delete d;
    }
    while (!s.retiredPorts.empty()) {
        TSerialPort* p = s.retiredPorts.back();
        s.retiredPorts.pop_back();
        delete p;
    }
}

} // namespace

DriverCall::DriverCall() {
    ++driverState().callDepth;
}

DriverCall::~DriverCall() {
    DriverState& s = driverState();
    if (--s.callDepth == 0)
        freeRetired(s);
}

bool driverCallRunning() {
    return driverState().callDepth > 0;
}

void retireDriver(QM40* driver) {
    driver->shutDown();
    if (driverCallRunning())
        driverState().retiredDrivers.push_back(driver);
    else
        delete driver;
}

void retirePort(TSerialPort* port) {
    port->shutDown();
    if (driverCallRunning())
        driverState().retiredPorts.push_back(port);
    else
        delete port;
}

void terminateDriverInstance() {
    DriverState& s = driverState();
    QM40* d = s.driverInstance;
    s.driverInstance = nullptr;
    if (d)
        retireDriver(d);
}
