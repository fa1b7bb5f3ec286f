#pragma once
// The byte path between the pty and whatever device sits on the line.
#include "unitsim/line_device.h"
#include "unitsim/pty.h"
#include "unitsim/traffic_log.h"

#include <csignal>

namespace unitsim {

// Serves the line until `stop` is set (by a signal, which ppoll lets in
// only while it waits) or the device hangs up. Returns false on a pty error.
bool runLine(Pty& pty, LineDevice& device, TrafficLog& log, const volatile std::sig_atomic_t& stop,
             const sigset_t& waitMask);

} // namespace unitsim
