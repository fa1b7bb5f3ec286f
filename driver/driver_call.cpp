// The driver's calls from outside (DriverCall), and the objects ended during one.
#include "driver/driver_call.h"

#include "driver/driver_state.h"
#include "driver/qm40.h"
#include "driver/serial_port.h"

#include <vector>

namespace {

// Shuts the object down and frees it now, or keeps it in `retired` to free
// when the outermost call returns.
template <class Object> void retire(Object* object, std::vector<Object*>& retired) {
    object->shutDown();
    if (driverCallRunning())
        retired.push_back(object);
    else
        delete object;
}

template <class Object> void freeAll(std::vector<Object*>& retired) {
    while (!retired.empty()) {
        Object* object = retired.back();
        retired.pop_back();
        delete object;
    }
}

} // namespace

DriverCall::DriverCall() {
    ++driverState().callDepth;
}

DriverCall::~DriverCall() {
    DriverState& s = driverState();
    // Freeing runs no handler, so nothing is retired meanwhile.
    if (--s.callDepth == 0) {
        freeAll(s.retiredDrivers);
        freeAll(s.retiredPorts);
    }
}

bool driverCallRunning() {
    return driverState().callDepth > 0;
}

void retireDriver(QM40* driver) {
    retire(driver, driverState().retiredDrivers);
}

void retirePort(TSerialPort* port) {
    retire(port, driverState().retiredPorts);
}

void terminateDriverInstance() {
    DriverState& s = driverState();
    QM40* d = s.driverInstance;
    s.driverInstance = nullptr;
    if (d)
        retireDriver(d);
}
