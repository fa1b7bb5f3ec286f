#pragma once
// The band scan's print page: the scanner's chart with its value axis and
// the legend of the grid's series. One page for the whole program: made,
// hidden, when the scanner first needs it, kept when the scanner closes,
// and gone once printed.
#include "analyzer/main/print_page.h"
#include "analyzer/tools/band_grid.h"

#include <array>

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

    // Legend texts and series shown of a grid.
    void setLegend(BandGrid grid);

    QFrame* Picture1;
    platform::gui::ChartControl* Graph1;
    QLabel* Label18;
    std::array<QLabel*, 10> Label_Serie{};
    // Line1 .. Line4, Line_Fuxia, Line5 .. Line9: the swatch of each series.
    std::array<platform::gui::LineShape*, 10> SeriesLine{};

private:
    Form_PrintBandScan();
};
