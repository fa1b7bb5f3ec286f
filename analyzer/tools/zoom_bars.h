#pragma once
// The bars of the zoom view: grid column and row (row 0 is 100 dBuV at the
// top, row 70 is 30 dBuV at the bottom of the grid).
#include "analyzer/tools/session_sweep_file.h"

#include <functional>
#include <vector>

inline constexpr int ZoomColumns = 800;
inline constexpr int ZoomRows = 70;

struct ZoomBar {
    int column = 0;
    int row = 0;
    bool operator==(const ZoomBar&) const = default;
};

// 100 - level, whole, halves to even.
int zoomRow(double level);

// A stored sweep where the live view draws it: point i in column i + 1,
// only the columns of the grid.
std::vector<ZoomBar> storedZoomBars(const SessionSpectrum& spectrum);

// A noise floor of 31 to 35 dBuV with a peak of 81 to 85 every 100 columns
// from column 5; `random` gives numbers uniform in [0, 1).
double syntheticLevel(int column, double random);
std::vector<ZoomBar> syntheticZoomBars(const std::function<double()>& random);
