// The colours of the density cells: the palette's ramps and the entry each share of the sweeps picks.
#include "analyzer/tools/level_palette.h"
#include "analyzer/tools/probability_cells.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LevelPalette, RampsFromRedToYellowThenBlack) {
    const auto p = makeLevelPalette();
    struct Case {
        int entry;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {0, rgbColor(255, 0, 0)},     {255, rgbColor(255, 0, 255)},  {256, rgbColor(255, 0, 255)},
        {511, rgbColor(0, 0, 255)},   {512, rgbColor(0, 0, 255)},    {752, rgbColor(0, 240, 255)},
        {767, rgbColor(0, 255, 255)}, {768, rgbColor(0, 255, 255)},  {1023, rgbColor(0, 255, 0)},
        {1024, rgbColor(0, 255, 0)},  {1279, rgbColor(255, 255, 0)}, {1280, rgbColor(0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p[static_cast<std::size_t>(c.entry)], c.colour) << c.entry;
}

TEST(ProbabilityCells, ShareOfSweepsPicksTheEntry) {
    struct Case {
        double count;
        int acquisitions;
        std::optional<int> entry;
    };
    const Case cases[] = {
        {10, 10, 0},             // every sweep: limited to pure red
        {1, 10, 752},            // 528
        {1, 5280, 1279},         // the smallest share drawn
        {1, 6000, std::nullopt}, // 0.88
        {0, 10, std::nullopt},
        {3, 0, std::nullopt},
        {1, 10560, std::nullopt}, // 0.5
        {5, 22, 80},              // 1200 exactly
        {-4, 10, std::nullopt},
        {1, -10, std::nullopt},
        {std::nan(""), 10, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(probabilityPaletteIndex(c.count, c.acquisitions), c.entry)
            << c.count << "/" << c.acquisitions;
    // 1280 - v halves to even (exact binary fractions here).
    EXPECT_EQ(probabilityPaletteIndex(1, 64), 1198); // v 82.5 -> 1197.5
    EXPECT_EQ(probabilityPaletteIndex(3, 64), 1032); // v 247.5 -> 1032.5
}

TEST(ProbabilityCells, DrawsTheShownCellsFromTheBottomUp) {
    DensityCounts table;
    table.at(0, 0) = 10;       // 88.000 MHz at 30 dBuV
    table.at(799, 69) = 1;     // the last shown cell
    table.at(800, 5) = 10;     // 108.000 MHz: counted, never shown
    table.at(5, 70) = 10;      // 100 dBuV: counted, never shown
    table.at(400, 30) = 0.001; // below one in 5280
    const auto palette = makeLevelPalette();
    struct Drawn {
        int column, row;
        std::uint32_t colour;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> drawn;
    forEachProbabilityCell(table, 10, palette, [&](int x, int y, std::uint32_t c) {
        drawn.push_back({x, y, c});
    });
    EXPECT_EQ(drawn, (std::vector<Drawn>{{1, 69, rgbColor(255, 0, 0)}, {800, 0, rgbColor(0, 240, 255)}}));

    drawn.clear();
    forEachProbabilityCell(table, 0, palette, [&](int x, int y, std::uint32_t c) {
        drawn.push_back({x, y, c});
    });
    EXPECT_TRUE(drawn.empty());
}

} // namespace
