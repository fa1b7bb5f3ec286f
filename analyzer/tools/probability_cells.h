#pragma once
// Which palette entry shows a density cell: its share of the sweeps scaled
// so that about a quarter of them or more is red, one in 5280 yellow.
#include <optional>

inline constexpr int ProbabilityColumns = 800; // point 800 is counted, not shown
inline constexpr int ProbabilityRows = 70;     // nor is level 100

// Nothing when the cell is not drawn (share below 1 / 5280, no sweeps).
std::optional<int> probabilityPaletteIndex(double count, int acquisitions);
