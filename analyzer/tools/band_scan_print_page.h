#pragma once
// The band scan's print page: the scanner's chart with its value axis and
// the legend of the grid's series. One page for the whole program: made,
// hidden, when the scanner first needs it, kept when the scanner closes,
// and gone once printed.
#include "analyzer/main/print_page.h"
#include "analyzer/tools/band_grid.h"

#include <array>
#include <optional>

class QFrame;
namespace platform::gui {
class ChartControl;
class LineShape;
} // namespace platform::gui

class Form_PrintBandScan : public PrintPage {
public:
    // The page, made now when there is none.
    static Form_PrintBandScan& instance();
    // The page when there is one, else null.
    static Form_PrintBandScan* existing();

    // The scanner's chart writes, the same on the page's chart: a channel's
    // level (none empties its cell), every level at 0 as a run starts, and
    // a grid laid out (its print row labels, columns and legend).
    void showLevel(ChartCell cell, std::optional<double> level);
    void zeroLevels();
    void layOut(BandGrid grid);
    // A copy of the scanner's `chart`: its columns and values, the rows
    // labelled for `grid`, or with the chart's labels trimmed while the
    // design layout stands; the legend of `grid`, or of the Odd grid.
    void copyChart(const platform::gui::ChartControl& chart, std::optional<BandGrid> grid);

    QFrame* Picture1;
    platform::gui::ChartControl* Graph1;
    QLabel* Label18;
    std::array<QLabel*, 10> Label_Serie{};
    // Line1 .. Line4, Line_Fuxia, Line5 .. Line9: the swatch of each series.
    std::array<platform::gui::LineShape*, 10> SeriesLine{};

private:
    Form_PrintBandScan();
    // Legend texts and series shown of a grid.
    void setLegend(BandGrid grid);
};
