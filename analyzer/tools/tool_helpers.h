#pragma once
// What the analysis tools share about the unit and the shown levels.
#include <cmath>

// A unit that sweeps a range itself: hardware version from 1.7 up to, not
// including, 2.0.
constexpr bool hasHardwareSweep(float version) {
    return version >= 1.7f && version < 2.0f;
}

// A level shown with the station's field correction (tenths of dB), to the
// whole dB below.
inline double shownLevel(double level, double fieldCorrectionTenths) {
    return std::floor(level + fieldCorrectionTenths / 10);
}
