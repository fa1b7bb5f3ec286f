// The spectrum analyzer's zoom view.
#include "analyzer/tools/zoom_view.h"

#include "analyzer/main/graph_plotter.h"
#include "analyzer/tools/sweep_plots.h"
#include "platform/files.h"
#include "platform/gui/picture_box.h"

#include <QRandomGenerator>

#include <sys/stat.h>

#include <optional>

namespace {

// Picks where the bars come from and sets `drawn` on every path. An empty name, or a path that
// stat cannot find, gives synthetic bars from `random`. A file that exists but cannot be read or
// parsed gives nullopt with Unchanged. Otherwise the bars come from the parsed spectrum.
std::optional<std::vector<ZoomBar>> barsToDraw(const std::string& sessionFolder, const std::string& fileName,
                                               const std::function<double()>& random, ZoomDrawn& drawn) {
    const std::string path = platform::resolvePath(sessionFolder + fileName);
    struct stat st {};
    if (fileName.empty() || stat(path.c_str(), &st) != 0) {
        drawn = ZoomDrawn::Synthetic;
        return syntheticZoomBars(random);
    }
    const auto text = platform::readWholeFile(path);
    // A failed read and a failed parse end the same way, so the caller cannot tell them apart.
    const auto spectrum = text ? parseSessionSpectrum(*text) : std::nullopt;
    if (!spectrum) {
        drawn = ZoomDrawn::Unchanged;
        return std::nullopt;
    }
    drawn = ZoomDrawn::Stored;
    return storedZoomBars(*spectrum);
}

} // namespace

ZoomDrawn ShowSpectrum_SpectralZoom(platform::gui::PictureBox& picture, const std::string& sessionFolder,
                                    const std::string& fileName, const std::function<double()>& random) {
    ZoomDrawn drawn = ZoomDrawn::Unchanged;
    const auto bars = barsToDraw(sessionFolder, fileName, random, drawn);
    // On Unchanged the plot is never set up or initialised, so the picture keeps whatever it last
    // showed.
    if (!bars)
        return drawn;
    // The plotter lives only for this drawing.
    Class1 graph;
    setZoomPlot(graph, picture, ZoomColumns);
    graph.GraphInit();
    for (const ZoomBar& bar : *bars)
        drawZoomBar(graph, bar);
    return drawn;
}

void drawZoomBar(Class1& graph, ZoomBar bar) {
    // Row and column are narrowed to 16 bits, the plotter's type.
    auto row = static_cast<std::int16_t>(bar.row);
    graph.GraphLine(static_cast<std::int16_t>(bar.column), row);
}

double uniformRandom() {
    return QRandomGenerator::global()->generateDouble();
}
