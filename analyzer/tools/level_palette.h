#pragma once
// Colours of the density cells, 0x00BBGGRR: red, magenta, blue, cyan, green,
// yellow in ramps of 256 (each seam colour twice), then black.
#include <array>
#include <cstdint>

inline constexpr int LevelPaletteSize = 1281;
using LevelPaletteTable = std::array<std::uint32_t, LevelPaletteSize>;

LevelPaletteTable makeLevelPalette();

constexpr std::uint32_t rgbColor(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16;
}
