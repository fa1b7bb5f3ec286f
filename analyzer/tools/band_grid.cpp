// The band scanner's channel grids and "scan.dat".
#include "analyzer/tools/band_grid.h"

#include "analyzer/main/program_state.h"
#include "analyzer/tools/tool_helpers.h"

#include <QByteArray>
#include <QLocale>

#include <cmath>

namespace {

// This table is indexed by the BandGrid value, so its order must follow the enum: Odd, Even,
// Khz250, All. The null fifth legend text of the Khz250 grid leaves that label's text as it was.
constexpr GridLayout Layouts[] = {
    {5, 200, 100, 871, "87.5", 87500, 87500, 100, {".1", ".3", ".5", ".7", ".9"}, 5},
    {5, 200, 0, 870, "87.6", 87000, 87400, 100, {".0", ".2", ".4", ".6", ".8"}, 5},
    {4, 250, 0, 870, "87.5", 87500, 87500, 250, {".0", ".25", ".5", ".75", nullptr}, 4},
    {10, 100, 0, 870, "87.5", 87000, 87500, 100, {".0", ".1", ".2", ".3", ".4"}, 10},
};

constexpr int rowBaseKHz(int row) {
    // Row 1 starts at 87 MHz: rowBaseKHz(1) = 87000 and rowBaseKHz(21) = 107000.
    return (86 + row) * 1000;
}

std::string tenthsText(int tenths) {
    // For example, 875 tenths give "87.5".
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

const GridLayout& gridLayout(BandGrid grid) {
    return Layouts[static_cast<int>(grid)];
}

std::optional<ChartCell> cellOf(BandGrid grid, int kHz) {
    const GridLayout& g = gridLayout(grid);
    // As an example, take the Odd grid at 87500 kHz. The row is 87 − 86 = 1. The offset is 87500 −
    // 87000 − 100 = 400, which divides by 200, so the column is 400 / 200 + 1 = 3.
    const int row = kHz / 1000 - 86;
    const int offset = kHz - rowBaseKHz(row) - g.rowOffsetKHz;
    if (row < 1 || row > BandRows || offset < 0 || offset % g.spacingKHz != 0)
        return std::nullopt;
    const int column = offset / g.spacingKHz + 1;
    // A column past the grid's last one has no cell, even though it lies on the spacing.
    if (column > g.columns)
        return std::nullopt;
    return ChartCell{row, column};
}

std::vector<int> gridChannels(BandGrid grid, int firstKHz, int lastKHz) {
    const GridLayout& g = gridLayout(grid);
    std::vector<int> channels;
    // Going row by row gives rising frequencies, because each row's channels lie below the next
    // row's whole MHz.
    for (int row = 1; row <= BandRows; ++row)
        for (int column = 1; column <= g.columns; ++column) {
            const int kHz = rowBaseKHz(row) + g.rowOffsetKHz + (column - 1) * g.spacingKHz;
            if (kHz >= firstKHz && kHz <= lastKHz)
                channels.push_back(kHz);
        }
    return channels;
}

std::vector<int> pointRunChannels(BandGrid grid) {
    // On the Odd grid this gives 87.5, 87.7 and 87.9 in row 1, plus 5 in each of rows 2 to 21.
    // That makes 103 channels, the length of ScanFileLines.
    return gridChannels(grid, BandStartKHz, LastChannelKHz);
}

std::vector<int> refillChannels(BandGrid grid) {
    // The Even grid's refill starts at 87.4 MHz, below the band, so that cell is written too.
    return gridChannels(grid, gridLayout(grid).refillFirstKHz, LastChannelKHz);
}

std::vector<int> sweepPassChannels(BandGrid grid, int chunkEndKHz) {
    // Each pass covers the grid from its sweep start, not just the current chunk. A chunk ending
    // at 89500 writes channels up to 89400.
    return gridChannels(grid, gridLayout(grid).sweepFirstKHz, chunkEndKHz - 100);
}

float driverFrequency(int kHz) {
    // For example, 87500 kHz becomes 875.0.
    return static_cast<float>(kHz) / 100.0f;
}

std::string printRowLabel(BandGrid grid, int row) {
    // The Odd grid's base of 871 labels row 1 "87.1" and row 2 "88.1".
    return tenthsText(gridLayout(grid).labelBaseTenths + 10 * (row - 1));
}

std::string windowRowLabel(BandGrid grid, int row) {
    if (row == 1)
        return std::string(5, ' ') + gridLayout(grid).firstRowLabel;
    return printRowLabel(grid, row) + std::string(9, ' ');
}

std::vector<SweepChunk> sweepChunks() {
    std::vector<SweepChunk> chunks;
    // The chunks start at 87500, 89500, and so on up to 107500. That last chunk is cut to
    // 107500–108000, giving 11 chunks.
    for (int start = BandStartKHz; start < BandEndKHz; start += 2000)
        chunks.push_back({start, std::min(start + 2000, BandEndKHz)});
    return chunks;
}

std::optional<int> sweepPan(int chunkEndKHz) {
    if (chunkEndKHz <= 102000)
        return std::nullopt;
    // The whole MHz nearest to the chunk's end, a half going up.
    return (chunkEndKHz + 500) / 1000 - 102;
}

std::optional<int> pointRunPan(int row) {
    // Panning to 9 or 11 is clipped to PanMaximum, so with a maximum of 6 both rows pan to 6.
    if (row == 11)
        return std::min(9, PanMaximum);
    if (row == 20)
        return std::min(11, PanMaximum);
    return std::nullopt;
}

ChartCell scanFileCell(int line) {
    return {1 + (line + 2) / 5, (line + 2) % 5 + 1};
}

std::vector<std::optional<double>> scanFileLevels(std::string_view text) {
    std::vector<std::optional<double>> levels;
    std::size_t at = 0;
    // Line breaks may be CR LF, a lone CR or a lone LF. A trailing break adds no empty line,
    // because the loop stops at the end of the text.
    while (at < text.size() && levels.size() < ScanFileLines) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        bool ok = false;
        // The C locale is used so the decimal point is always '.', whatever the user's locale.
        const double v = QLocale::c().toDouble(
            QByteArray(text.data() + at, static_cast<qsizetype>(end - at)).trimmed(), &ok);
        levels.push_back(ok ? std::optional<double>(v) : std::nullopt);
        at = end;
        if (at < text.size() && text[at] == '\r')
            ++at;
        if (at < text.size() && text[at] == '\n')
            ++at;
    }
    return levels;
}

std::string scanFileText(const std::vector<double>& levels) {
    std::string text;
    for (double level : levels)
        text += numberText(level) + "\r\n";
    return text;
}

double pointRunLevel(double level, double fieldCorrectionTenths, double offset) {
    return shownLevel(level, fieldCorrectionTenths) + offset;
}
