#pragma once
// How the serial port knows its line again when it opens the device once
// more (after a hang-up, a port reset, the collector's reopen), and another
// program's terminal at any open.
#include "platform/sio.h"

#include <optional>

// Whether `now`, what the port's device name leads to now, is another
// program's terminal, which the port must not open. `ours` is what the
// port's first open found (none before it).
//
// A hardware port is its name: the port that comes back, or the USB adapter
// plugged in again, is the same line under a new device node; another name
// is the line that the settings chose. A pseudo-terminal is not: its number
// goes to the next program that asks for one, so once the unit's program has
// ended, the name (a link left behind, or /dev/pts/N itself) leads to that
// program's terminal. A link older than the terminal it leads to was made for
// an earlier one, and is never followed. Otherwise a pty is the line only
// while it is the same terminal (each handing out of a number makes a new
// node), or when the link that leads to it was made again since: a unit
// started again on its link, even when it got the same number.
bool anotherProgramsTerminal(const std::optional<platform::SerialTarget>& ours,
                             const platform::SerialTarget& now);
