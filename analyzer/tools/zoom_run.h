#pragma once
// The stored zoom spectrum of a station, "NNNN.spc": the number of points,
// the step in kHz, the start frequency in MHz (one step below the first
// point), one level magnitude (0 to 50 dB below the carrier) a point, and an
// empty line; lines end in CR LF.
#include <QString>

#include <optional>
#include <string>
#include <vector>

class Class1;
namespace platform::gui {
class PictureBox;
}

namespace zoom_run {

// The bar graph around the carrier that the run and the view draw: 17
// points 25 kHz apart, 50 dB down, green bars on white, until a run or a
// file sets its points and step.
void configureGraph(Class1& graph, platform::gui::PictureBox* picture);

// The span list of the zoom spectrum dialog, in its order.
extern const std::vector<QString> SpanEntries;

// Characters 13-14 of an entry, counted in characters: the step in kHz
// ("10" stands for "100"); characters 2-6: the half-width ("  200").
QString stepTextOf(const QString& entry);
QString spanTextOf(const QString& entry);

// The points of a band `width` kHz wide at `step` kHz: the intervals, with
// the halves of the list's bands raised to a whole, plus one.
int pointsOf(double width, double step);
// The whole-dB magnitude of a level below the carrier, 0 to 50.
int relativeLevel(double level, double carrier);

std::string fileText(int points, const std::string& stepText, double startMHz,
                     const std::vector<int>& levels);

struct Stored {
    int points = 0;
    int step = 0;
    std::vector<int> levels; // magnitudes, one a point while the file lasts
};
// A file the view can draw: 1 to 101 points and a step of 25, 50 or 100
// kHz; anything else is nothing.
std::optional<Stored> parse(const std::string& text);

} // namespace zoom_run
