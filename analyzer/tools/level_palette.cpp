// The spectrum analyzer's colours of the density cells.
#include "analyzer/tools/level_palette.h"

// Five ramps of 256 fill entries 0 to 1279, and entry 1280 is black. Each seam colour appears
// twice: entries 255 and 256 are both (255, 0, 255).
LevelPaletteTable makeLevelPalette() {
    LevelPaletteTable p{};
    std::size_t i = 0;
    for (int k = 0; k <= 255; ++k)
        p[i++] = rgbColor(255, 0, k);
    for (int k = 255; k >= 0; --k)
        p[i++] = rgbColor(k, 0, 255);
    for (int k = 0; k <= 255; ++k)
        p[i++] = rgbColor(0, k, 255);
    for (int k = 255; k >= 0; --k)
        p[i++] = rgbColor(0, 255, k);
    for (int k = 0; k <= 255; ++k)
        p[i++] = rgbColor(k, 255, 0);
    p[i] = rgbColor(0, 0, 0);
    return p;
}
