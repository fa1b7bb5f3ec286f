#pragma once
// The level-probability view of the spectrum analyzer: every shown cell of
// the current session's table in the colour of its share of the sweeps,
// recomputed at each drawing.
class Class1;
class SpectralDensity;
namespace platform::gui {
class PictureBox;
}

// The picture in pixels; grid and labels, then the cells.
void ShowSpectrum_3D(platform::gui::PictureBox& picture, const SpectralDensity& store);
// The cells alone, on a plotter that ShowSpectrum_3D has prepared; none
// without a current session or without sweeps.
void UpdateSpectrogram(Class1& graph, const SpectralDensity& store);
