#pragma once
// The spectral zoom view of the spectrum analyzer: one sweep as a bar per
// point, from a session's spectrum file or, without one, a synthetic band.
#include "analyzer/tools/zoom_bars.h"

#include <functional>
#include <string>

class Class1;
namespace platform::gui {
class PictureBox;
}

enum class ZoomDrawn {
    Stored,
    Synthetic,
    Unchanged, // the file's head could not be read: the picture is as it was
};

// `fileName` inside `sessionFolder` (which ends with '/'); an empty name
// counts as a missing file. Bars stop at the first level line that is no
// number.
ZoomDrawn ShowSpectrum_SpectralZoom(platform::gui::PictureBox& picture, const std::string& sessionFolder,
                                    const std::string& fileName, const std::function<double()>& random);

// The bar of one point on a plotter set up for the zoom view.
void drawZoomBar(Class1& graph, ZoomBar bar);

// Uniform in [0, 1) from the process's generator.
double uniformRandom();
