#pragma once
// The collector: a 1 ms timer that reads the frames the unit streams once a
// measurement or sweep runs, files them, and converts each into the
// measurement and the hour's statistics. While the line is quiet the timer
// is parked and input at the port starts it again.
#include "driver/driver_state.h"

#include <cstdint>

// The conversion's view of the module state, at the current tick.
ConversionContext conversionContext(DriverState& s);

// Converts the last data frame (or, in test mode, makes up values) and runs
// the hour's statistics on the result.
void processPacket();

// What one step did with the receive queue. Quiet: nothing at all waits at
// the port. LineLost: the line hung up or failed and the port was let go;
// later steps open it again.
enum class CollectorStep { Idle, Quiet, Filed, BadRead, PortReopened, LineLost };

// One timer tick: reads at most one frame and files it. Called while another
// step of the running collector waits inside its read, it does nothing (Idle).
CollectorStep collectorStep();

// Stops the collector, whichever object started it: kills its timer, or
// drops the input watch of a parked one; a step waiting inside its read
// ends there and files nothing. False when the timer could not be killed;
// its id is then kept.
bool stopCollector();

// Files one received frame by its letter; false when the frame is not one
// the collector takes (unknown letter or wrong length).
bool fileFrame(DriverState& s, const std::uint8_t* frame, int length);
