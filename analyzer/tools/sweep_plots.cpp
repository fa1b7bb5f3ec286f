// The plotter settings of the spectrum analyzer's two views.
#include "analyzer/tools/sweep_plots.h"

#include "analyzer/main/graph_plotter.h"
#include "analyzer/tools/probability_cells.h"
#include "analyzer/tools/zoom_bars.h"

namespace {

// The part of a plot setup that differs between the two views. The margins run right, left, top,
// bottom, the order both callers' brace lists use.
struct PlotLayout {
    std::int16_t mode;
    std::int16_t rangeY;
    std::int16_t right, left, top, bottom;
};

// Black, green bars, white labels, grey grid.
void setPlot(Class1& graph, platform::gui::PictureBox& picture, const PlotLayout& layout,
             std::int16_t rangeX) {
    // Every plotter field this view depends on is written, so a graph set up earlier for the other
    // view keeps none of those settings. The graph keeps only the picture's address.
    graph.BackgroundColor = QStringLiteral("0");
    graph.TraceColor = QStringLiteral("49152");
    graph.LabelColor = QStringLiteral("16777215");
    graph.GridColor = QStringLiteral("8421504");
    graph.GraphMode = layout.mode;
    graph.RangeX = rangeX;
    graph.RangeY = layout.rangeY;
    graph.MarginRight = layout.right;
    graph.MarginLeft = layout.left;
    graph.MarginTop = layout.top;
    graph.MarginBottom = layout.bottom;
    graph.GraphPicture = &picture;
}

} // namespace

// Mode 2 with ZoomRows level rows. The X range comes from the caller, so one graph serves spectra
// of any length.
void setZoomPlot(Class1& graph, platform::gui::PictureBox& picture, std::int16_t rangeX) {
    setPlot(graph, picture, {2, ZoomRows, 10, 300, 400, 640}, rangeX);
}

// The zoom margins in twips at 1/17, rounded.
void setProbabilityPlot(Class1& graph, platform::gui::PictureBox& picture) {
    // The X range is fixed at ProbabilityColumns here, unlike the zoom view, and mode 3 is used.
    // For example, the zoom's 640-twip bottom margin becomes 640/17 = 37.6, which rounds to 38.
    setPlot(graph, picture, {3, ProbabilityRows, 1, 18, 24, 38}, ProbabilityColumns);
}
