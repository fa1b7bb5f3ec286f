#pragma once
// The plotter settings of the spectrum analyzer's two views: the zoom view
// in twips and the probability view in pixels, with the zoom view's margins
// at 1/17.
#include <cstdint>

class Class1;
namespace platform::gui {
class PictureBox;
}

// Band axes in MHz and dB/uV, black, green bars, 70 dB high; `rangeX` points.
void setZoomPlot(Class1& graph, platform::gui::PictureBox& picture, std::int16_t rangeX);
// The same axes at small scale, 800 columns of 70 level rows.
void setProbabilityPlot(Class1& graph, platform::gui::PictureBox& picture);
