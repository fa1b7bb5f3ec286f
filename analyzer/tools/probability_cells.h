#pragma once
// Which palette entry shows a density cell: its share of the sweeps scaled
// so that about a quarter of them or more is red, one in 5280 yellow.
#include "analyzer/tools/level_palette.h"
#include "analyzer/tools/session_header.h"

#include <cstdint>
#include <optional>

inline constexpr int ProbabilityColumns = 800; // point 800 is counted, not shown
inline constexpr int ProbabilityRows = 70;     // nor is level 100

// Nothing when the cell is not drawn (share below 1 / 5280, no sweeps).
std::optional<int> probabilityPaletteIndex(double count, int acquisitions);

// Calls draw(column, row, colour) for every drawn cell: point p at column
// p + 1, level row r at grid row 69 - r (level 30 at the bottom).
template <typename Draw>
void forEachProbabilityCell(const DensityCounts& table, int acquisitions, const LevelPaletteTable& palette,
                            Draw&& draw) {
    if (acquisitions == 0)
        return;
    for (int p = 0; p < ProbabilityColumns; ++p)
        for (int r = 0; r < ProbabilityRows; ++r)
            if (const auto entry = probabilityPaletteIndex(table.at(p, r), acquisitions))
                draw(p + 1, ProbabilityRows - 1 - r, palette[static_cast<std::size_t>(*entry)]);
}
