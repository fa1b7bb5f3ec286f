// The driver's state kept once per process.
#include "driver/driver_state.h"

DriverState& driverState() {
    static DriverState state;
    return state;
}
