// Draws both spectrum views of a made-up session into PNG files, to look at:
//   render_sweep_views OUTPUT_FOLDER
// The session: 200 sweeps of a band with a few stations that fade.
#include "analyzer/tools/probability_view.h"
#include "analyzer/tools/session_store.h"
#include "analyzer/tools/zoom_view.h"
#include "platform/gui/picture_box.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <random>

// Builds a session in a store rooted at the output folder and saves it with its spectrum file,
// then renders both views into PNG files there.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    SpectralDensity store(out);
    store.BuildPalette();
    store.InitHeader();
    // The store is prepared before AcquiringFlag is set, because AddDensityPoint counts points
    // only while acquiring.
    store.ResetDensity();
    store.AcquiringFlag = true;
    // A fixed seed makes every run draw the same pictures.
    std::mt19937 gen(3);
    std::normal_distribution<double> noise(0.0, 1.5);
    const double stations[][2] = {{88.9, 78}, {91.3, 64}, {95.1, 88}, {98.5, 70}, {101.7, 82}, {104.3, 55}};
    std::string levels;
    for (int sweep = 0; sweep < 200; ++sweep) {
        levels.clear();
        // 801 points at 0.025 MHz steps span 88.0 to 108.0 MHz.
        for (int p = 0; p <= 800; ++p) {
            const double mhz = 88.0 + p * 0.025;
            double level = 33 + noise(gen);
            for (const auto& s : stations) {
                // The offset is in 0.1 MHz steps, and a station falls off as 6 times its square:
                // 0.1 MHz away is 6 below its peak, 0.2 MHz away is 24 below.
                const double offset = (mhz - s[0]) / 0.1;
                level = std::max(level, s[1] + 4 * noise(gen) - offset * offset * 6);
            }
            // Clamped to 30..100, the levels the density table keeps.
            const int whole = std::clamp(static_cast<int>(std::floor(level)), 30, 100);
            store.AddDensityPoint(p, whole);
            // Cleared each sweep, so only the last sweep's levels reach the spectrum file.
            levels += std::to_string(whole) + "\r\n";
        }
        ++store.MeasurementHeader.Acquisitions;
    }
    store.SaveSession(store.CurrentSessionName);
    // The count, step and start given here match the sweep built above.
    store.writeSessionSpectrum(800, 25, 88.0f, levels);

    platform::gui::PictureBox probability(nullptr, "Picture3d");
    probability.setUnitsPerPixel(1);
    probability.resize(1648, 377);
    ShowSpectrum_3D(probability, store);
    probability.image().save(QString::fromStdString(out + "/probability.png"));

    platform::gui::PictureBox zoom(nullptr, "PictureZoom");
    zoom.resize(2027, 377);
    ShowSpectrum_SpectralZoom(zoom, store.sessionFolder(), "Sin Nombre.spc", uniformRandom);
    zoom.image().save(QString::fromStdString(out + "/zoom.png"));
    ShowSpectrum_SpectralZoom(zoom, store.sessionFolder(), "", uniformRandom);
    zoom.image().save(QString::fromStdString(out + "/zoom_synthetic.png"));
    return 0;
}
