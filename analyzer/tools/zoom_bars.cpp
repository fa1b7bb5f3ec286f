// The spectrum analyzer's zoom view: where its bars stand.
#include "analyzer/tools/zoom_bars.h"

#include <cmath>
#include <cstdlib>

int zoomRow(double level) {
    constexpr double Limit = 32767.0; // the plotter's rows are 16-bit
    // Level 30 gives row 70 and level 100 gives row 0. An exact half such as 12.5 rounds to 12 in
    // the default rounding mode. The result is clamped to ±32767, so level 150 gives row -50.
    const double row = std::nearbyint(100.0 - level);
    return static_cast<int>(std::fmax(-Limit, std::fmin(Limit, row)));
}

std::vector<ZoomBar> storedZoomBars(const SessionSpectrum& spectrum) {
    std::vector<ZoomBar> bars;
    for (std::size_t k = 0; k < spectrum.levels.size(); ++k) {
        // Points whose column falls outside 1 to ZoomColumns are dropped, so there may be fewer
        // bars than levels.
        const long column = spectrum.iStart + static_cast<long>(k) + 1;
        if (column >= 1 && column <= ZoomColumns)
            bars.push_back({static_cast<int>(column), zoomRow(spectrum.levels[k])});
    }
    return bars;
}

double syntheticLevel(int column, double random) {
    double level = 31.0 + 4.0 * random;
    const int inHundred = column % 100;
    // Columns 0 to 10 of each hundred get a triangle: n = 5 adds 50, n = 3 adds 30, and n = 0 or
    // 10 adds nothing.
    if (inHundred <= 10)
        level += 10.0 * (5 - std::abs(inHundred - 5));
    return level;
}

std::vector<ZoomBar> syntheticZoomBars(const std::function<double()>& random) {
    std::vector<ZoomBar> bars;
    bars.reserve(ZoomColumns);
    // random is called once per column, in column order 1 to 800.
    for (int k = 1; k <= ZoomColumns; ++k)
        bars.push_back({k, zoomRow(syntheticLevel(k, random()))});
    return bars;
}
