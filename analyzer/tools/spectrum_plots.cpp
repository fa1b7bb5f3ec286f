/*
 * Sets a Class1 graph up for one of two plots on a given picture. setZoomPlot uses graph mode 2
 * with a caller-chosen column count and ZoomRows rows. setProbabilityPlot uses mode 3 with fixed
 * column and row counts. Both apply the same colours first and store the picture's address, so the
 * picture must outlive the graph's drawing.
 */
#include "analyzer/tools/spectrum_plots.h"

#include "analyzer/main/class1.h"
#include "analyzer/tools/probability_cells.h"
#include "analyzer/tools/zoom_bars.h"

namespace {

// The same four colours for both plots, so the two views look alike.
void setColours(Class1& graph) {
    graph.BackgroundColor = QStringLiteral("0");
    graph.TraceColor = QStringLiteral("49152");
    graph.LabelColor = QStringLiteral("16777215");
    graph.GridColor = QStringLiteral("8421504");
}

} // namespace

void setZoomPlot(Class1& graph, platform::gui::PictureBox& picture, std::int16_t rangeX) {
    setColours(graph);
    graph.GraphMode = 2;
    graph.RangeX = rangeX;
    graph.RangeY = ZoomRows;
    graph.MarginRight = 10;
    graph.MarginLeft = 300;
    graph.MarginTop = 400;
    graph.MarginBottom = 640;
    graph.GraphPicture = &picture;
}

void setProbabilityPlot(Class1& graph, platform::gui::PictureBox& picture) {
    setColours(graph);
    graph.GraphMode = 3;
    graph.RangeX = ProbabilityColumns;
    graph.RangeY = ProbabilityRows;
    // These margins are much smaller than the zoom plot's.
    graph.MarginRight = 1;
    graph.MarginLeft = 18;
    graph.MarginTop = 24;
    graph.MarginBottom = 38;
    graph.GraphPicture = &picture;
}
