// Band scanner: the level writes shared by its chart and its print page's chart.
#include "analyzer/tools/band_chart.h"

#include "platform/gui/chart_control.h"

namespace band_chart {

void showLevel(platform::gui::ChartControl& chart, ChartCell cell, std::optional<double> level) {
    chart.setRow(cell.row);
    if (level)
        chart.setValue(cell.row, cell.column, *level);
    else
        chart.clearValue(cell.row, cell.column);
}

void zeroLevels(platform::gui::ChartControl& chart) {
    for (int r = 1; r <= BandRows; ++r) {
        chart.setRow(r);
        for (int c = 1; c <= chart.columnCount(); ++c)
            chart.setValue(r, c, 0);
    }
}

} // namespace band_chart
