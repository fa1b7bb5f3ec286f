#pragma once
// What the analysis tools share about the unit and the shown levels.
#include <cmath>

// A level shown with the station's field correction (tenths of dB), to the
// whole dB below.
inline double shownLevel(double level, double fieldCorrectionTenths) {
    return std::floor(level + fieldCorrectionTenths / 10);
}
