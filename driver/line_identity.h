#pragma once
// How the serial port knows its line again when it opens the device once
// more (after a hang-up, a port reset, the collector's reopen).
#include "platform/sio.h"

// Whether `now`, what the port's device name leads to now, is still the line
// that the port's first open found (`first`).
//
// A hardware port is its name: the port that comes back, or the USB adapter
// plugged in again, is the same line under a new device node. A
// pseudo-terminal is not: its number goes to the next program that asks for
// one, so once the unit's program has ended, the name (a link left behind,
// or /dev/pts/N itself) leads to that program's terminal. A pty is therefore
// the line only while it is the same terminal (each handing out of a number
// makes a new node), or when the name is a link made again since: a unit
// started again on its link, even when it got the same number.
bool sameLine(const platform::SerialTarget& first, const platform::SerialTarget& now);
