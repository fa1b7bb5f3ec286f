// The spectrum analyzer's level-probability view.
#include "analyzer/tools/probability_view.h"

#include "analyzer/main/graph_plotter.h"
#include "analyzer/tools/probability_cells.h"
#include "analyzer/tools/session_store.h"
#include "analyzer/tools/sweep_plots.h"
#include "platform/gui/picture_box.h"

// Each call sets up a fresh plotter on the picture through setProbabilityPlot and GraphInit, then
// draws the cells on it.
void ShowSpectrum_3D(platform::gui::PictureBox& picture, const SpectralDensity& store) {
    Class1 graph;
    setProbabilityPlot(graph, picture);
    graph.GraphInit();
    UpdateSpectrogram(graph, store);
}

void UpdateSpectrogram(Class1& graph, const SpectralDensity& store) {
    // Without a session name nothing is drawn on the plotter.
    if (store.CurrentSessionName.empty())
        return;
    forEachProbabilityCell(store.DensityTable, store.MeasurementHeader.Acquisitions, store.LevelPalette,
                           [&](int column, int row, std::uint32_t colour) {
                               // Columns reach 800 and rows 69, so both fit the plotter's 16-bit
                               // coordinates.
                               graph.GraphPixel(static_cast<std::int16_t>(column),
                                                static_cast<std::int16_t>(row),
                                                static_cast<std::int32_t>(colour));
                           });
}
