#pragma once
// The band scan's chart writes that the scanner makes on its own chart and,
// the same, on its print page's chart.
#include "analyzer/tools/band_grid.h"

#include <optional>

namespace platform::gui {
class ChartControl;
}

namespace band_chart {

// The level of a channel in its cell, which becomes the current row; none
// empties the cell.
void showLevel(platform::gui::ChartControl& chart, ChartCell cell, std::optional<double> level);
// Every cell at 0, as a run starts.
void zeroLevels(platform::gui::ChartControl& chart);

} // namespace band_chart
