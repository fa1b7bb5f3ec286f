#include "driver/driver_state.h"

DriverState& driverState() {
    static DriverState state;
    return state;
}
