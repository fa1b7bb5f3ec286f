#pragma once
// The second step of every measurement: the hour's statistics, silences and
// stereo phase inversions, the modulation peaks per minute, the hour's files
// in minute 59, and the alarm broadcast "Beltower".
#include "driver/driver_state.h"

#include <cstdint>

// Takes state.measurementVector, just converted (or synthesised in test
// mode), as one sample of the hour, and sets its slot 16, the modulation
// peaks per minute, every five seconds. Reads the time from
// platform::clock(): spans on its tick counter, hours and dates on its local
// time. In minute 59 it writes the frequency's file, "normal.qm" and, with
// logFlag, the daily log, once per hour even when a test-mode box lets a
// nested step run meanwhile.
void statisticsStep(DriverState& state);

// Sends "Beltower" to every top-level window of every program: wParam the
// kind, lParam the value. Posted, so no receiver can hold the driver up; a
// broadcast nobody takes is lost.
void postAlarm(AlarmKind kind, std::int32_t value);
