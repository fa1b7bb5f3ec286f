/*
 * Makes the process's one DriverState at the first driverState call.
 */
#include "driver/module_state.h"

DriverState& driverState() {
    static DriverState state;
    return state;
}
