#pragma once
// The band scanner's channel grids and the formats around them: where a
// channel's cell lies, the row labels and legend of each grid, the sweep's
// chunks and pans, and the text of "scan.dat". Frequencies are whole kHz,
// so channels are exact and never the sum of an inexact step.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class BandGrid { Odd, Even, Khz250, All };

inline constexpr int BandStartKHz = 87500;
inline constexpr int BandEndKHz = 108000;
// The last channel any grid has a cell for: the rows end at 107 MHz.
inline constexpr int LastChannelKHz = 107900;
inline constexpr int BandRows = 21;
// Lines of "scan.dat" laid out at the window's open: the Odd grid.
inline constexpr int ScanFileLines = 103;

struct GridLayout {
    int columns;
    int spacingKHz;
    // Column 1 of a row lies this far above the row's whole MHz.
    int rowOffsetKHz;
    // Row label of row 1 on the print chart, in tenths of MHz.
    int labelBaseTenths;
    // Row 1 on the window chart: the band's first channel on this grid.
    const char* firstRowLabel;
    // The first channel a refill writes; the grid's other channels below
    // the band keep their cells.
    int refillFirstKHz;
    // The first channel of a sweep pass.
    int sweepFirstKHz;
    int sweepStepKHz;
    std::array<const char*, 5> legendTexts;
    // Legend series shown, from series 1.
    int seriesShown;
};

const GridLayout& gridLayout(BandGrid grid);

struct ChartCell {
    int row;
    int column;
    bool operator==(const ChartCell&) const = default;
};

// The cell of a channel on a grid; none for a frequency off the grid.
std::optional<ChartCell> cellOf(BandGrid grid, int kHz);
// The grid's channels from `firstKHz` to `lastKHz`, both included, rising.
std::vector<int> gridChannels(BandGrid grid, int firstKHz, int lastKHz);
// The channels a point run measures: those of the grid within the band.
std::vector<int> pointRunChannels(BandGrid grid);
// The channels a refill writes.
std::vector<int> refillChannels(BandGrid grid);
// The channels of a sweep pass that ends with the chunk ending at `chunkEndKHz`.
std::vector<int> sweepPassChannels(BandGrid grid, int chunkEndKHz);

// A channel the driver measures: its range starts at the band start.
constexpr bool driverAccepts(int kHz) {
    return kHz >= BandStartKHz && kHz <= BandEndKHz;
}
// A frequency as the driver takes it: tenths of MHz.
float driverFrequency(int kHz);

// Row r's label: the print chart's, and the window chart's with nine blanks
// after it (row 1 there names the band's first channel).
std::string printRowLabel(BandGrid grid, int row);
std::string windowRowLabel(BandGrid grid, int row);

// A sweep run's chunks of 2 MHz, the last one cut at the band end.
struct SweepChunk {
    int startKHz;
    int endKHz;
};
std::vector<SweepChunk> sweepChunks();
// The pan position set when a chunk ending at `chunkEndKHz` starts; none
// below 102 MHz.
std::optional<int> sweepPan(int chunkEndKHz);
// A point run pans on reaching rows 11 and 20; the pan bar ends at 6.
std::optional<int> pointRunPan(int row);
inline constexpr int PanMaximum = 6;
// The chart's left edge in its frame, in twips, at a pan position.
constexpr int chartLeftTwips(int position) {
    return -280 - 920 * position;
}

// Where line k (from 0) of "scan.dat" goes: the Odd grid from 87.5 MHz.
ChartCell scanFileCell(int line);
// The levels of "scan.dat", at most its first 103 lines; a line that is
// no number is an empty cell.
std::vector<std::optional<double>> scanFileLevels(std::string_view text);
// The file text of a scan: each level's number text with its sign, CR LF.
std::string scanFileText(const std::vector<double>& levels);

// The level a point run shows: the shown level plus the band-scan offset.
double pointRunLevel(double level, double fieldCorrectionTenths, double offset);
