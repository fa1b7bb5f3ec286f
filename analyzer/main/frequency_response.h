#pragma once
// The frequency response as the unit returns it and the program keeps it:
// eight points of a frequency in Hz and a level in tenths of dB, the
// per-frequency files NNNN.res and NNNN.spc, and the chart rows the points
// give, one for each point that lies on one of the eight bands.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace response {

struct Point {
    std::int32_t frequency = 0; // Hz; 0 marks an empty point
    std::int32_t level = 0;     // tenths of dB
};
using Points = std::array<Point, 8>;

inline constexpr int BandCount = 8;
inline constexpr std::int32_t BandFrequencies[BandCount] = {30, 125, 400, 1000, 4000, 8000, 12000, 15000};
// Labels after a read or a load, and of the default chart.
inline constexpr const char* BandLabels[BandCount] = {"30", "125", "400", "1K", "4K", "8K", "12K", "15K"};
inline constexpr const char* DefaultLabels[BandCount] = {"30", "125", "400", "1K", "4K", "8K", "12k", "15k"};

// The driver's sixteen outputs, frequency and level of each point in turn.
Points pointsOf(const std::array<std::int32_t, 16>& outputs);
// Points whose frequency is not 0.
int pointCount(const Points& points);

// The value a point shows: its level in dB plus 15.
double chartValue(std::int32_t level);

// One bar of the chart; the label is empty on all but the last row of a band.
struct Row {
    double value;
    std::string label;
};
// The rows in band order, points of one band in point order; points off
// the bands give none.
std::vector<Row> chartRows(const Points& points);

// The files of the tuned frequency, named from the station record's
// frequency text: 0981.res, 1015.spc, 0981.5.spc.
std::string responseFileName(const std::string& frequencyText);
std::string spectrumFileName(const std::string& frequencyText);

// NNNN.res: the eight levels, then the eight frequencies, a line each.
std::string responseFileText(const Points& points);
// The stored points; none when the text is missing, has fewer than 16
// lines or a line that is not a whole number.
std::optional<Points> responseFileOf(const std::optional<std::string>& text);

// NNNN.spc as the tool panel draws it: the point count of line 1 and the
// level lines after line 3, each rounded to a whole number. No graph for a
// missing file or a count that is not a number from 1 to 32767; only the
// levels present when the file holds fewer than its count.
struct Spectrum {
    std::int16_t count = 0;
    std::vector<std::int16_t> levels;
};
std::optional<Spectrum> spectrumFileOf(const std::optional<std::string>& text);

} // namespace response
