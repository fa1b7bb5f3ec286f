// The spectrum analyzer's probability view: the colour of a density cell.
#include "analyzer/tools/probability_cells.h"

#include <cmath>

std::optional<int> probabilityPaletteIndex(double count, int acquisitions) {
    if (acquisitions == 0)
        return std::nullopt;
    double v = count / acquisitions * 5280.0;
    if (v > 1280.0)
        v = 1280.0;
    if (!(v >= 1.0))
        return std::nullopt;
    return static_cast<int>(std::nearbyint(1280.0 - v));
}
