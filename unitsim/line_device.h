#pragma once
// What sits on the far end of the line, as the pty loop sees it: bytes in,
// bytes out, both in time. The unit is one; the modem in front of it is another.
#include "unitsim/frame.h"
#include "unitsim/scenario.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace unitsim {

class LineDevice {
public:
    virtual ~LineDevice() = default;

    // Bytes from the line, read at `now` (time since start).
    virtual void receive(std::span<const std::uint8_t> bytes, Millis now) = 0;
    // What is due for the line by `now`, each entry written as it stands (a frame, noise, a cut frame).
    virtual std::vector<Bytes> poll(Millis now) = 0;
    // When poll next has something to do; none while only input can wake the device.
    virtual std::optional<Millis> nextDue() const = 0;
    // The device has hung up the line.
    virtual bool lineClosed() const = 0;
    // Events since the last call, for the log.
    virtual std::vector<std::string> takeNotes() = 0;
};

} // namespace unitsim
