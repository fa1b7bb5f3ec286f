// The band scanner's grids and formats, without a window.
#include "analyzer/tools/band_grid.h"

#include <gtest/gtest.h>

namespace {

// Each grid accepts only its own channels. For example, 87600 has no cell on the odd grid, and All
// covers 87000 up to but not including 108000.
TEST(BandGrid, ChannelsFallInTheCellsOfTheirGrid) {
    const struct {
        BandGrid grid;
        int kHz;
        std::optional<ChartCell> cell;
    } cases[] = {
        {BandGrid::Odd, 87500, ChartCell{1, 3}},    {BandGrid::Odd, 107900, ChartCell{21, 5}},
        {BandGrid::Odd, 88100, ChartCell{2, 1}},    {BandGrid::Odd, 87600, std::nullopt},
        {BandGrid::Even, 87600, ChartCell{1, 4}},   {BandGrid::Even, 107800, ChartCell{21, 5}},
        {BandGrid::Khz250, 87500, ChartCell{1, 3}}, {BandGrid::Khz250, 107750, ChartCell{21, 4}},
        {BandGrid::Khz250, 88100, std::nullopt},    {BandGrid::All, 87000, ChartCell{1, 1}},
        {BandGrid::All, 107900, ChartCell{21, 10}}, {BandGrid::All, 108000, std::nullopt},
        {BandGrid::All, 86900, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cellOf(c.grid, c.kHz), c.cell) << static_cast<int>(c.grid) << " " << c.kHz;
}

// Lengths and ends of the point run, the refill and the final pass for each grid. Each refill ends
// where its point run ends, though it may start lower: 87000 for Even against a point-run start of
// 87600.
TEST(BandGrid, RunsRefillsAndPassesCoverTheirChannels) {
    const struct {
        BandGrid grid;
        std::size_t point, refill, finalPass;
        int pointFirst, pointLast, refillFirst, passFirst;
    } cases[] = {
        {BandGrid::Odd, 103, 103, 103, 87500, 107900, 87500, 87500},
        {BandGrid::Even, 102, 105, 103, 87600, 107800, 87000, 87400},
        {BandGrid::Khz250, 82, 82, 82, 87500, 107750, 87500, 87500},
        {BandGrid::All, 205, 210, 205, 87500, 107900, 87000, 87500},
    };
    for (const auto& c : cases) {
        const auto point = pointRunChannels(c.grid);
        const auto refill = refillChannels(c.grid);
        const auto pass = sweepPassChannels(c.grid, BandEndKHz);
        ASSERT_EQ(point.size(), c.point);
        ASSERT_EQ(refill.size(), c.refill);
        ASSERT_EQ(pass.size(), c.finalPass);
        EXPECT_EQ(point.front(), c.pointFirst);
        EXPECT_EQ(point.back(), c.pointLast);
        EXPECT_EQ(refill.front(), c.refillFirst);
        EXPECT_EQ(refill.back(), c.pointLast);
        EXPECT_EQ(pass.front(), c.passFirst);
        EXPECT_TRUE(std::is_sorted(point.begin(), point.end()));
    }
    // The first chunk's pass ends a tenth below its end.
    EXPECT_EQ(sweepPassChannels(BandGrid::All, 89500).back(), 89400);
}

// Every grid channel maps to its kHz value divided by 100, which for these channels is a whole
// number. An off-grid 87750 keeps its half as 877.5. The driver rejects 87400 and accepts 87500.
TEST(BandGrid, DriverFrequenciesAreTheExactTenths) {
    for (const int kHz : pointRunChannels(BandGrid::All))
        EXPECT_EQ(driverFrequency(kHz), static_cast<float>(kHz / 100)) << kHz;
    EXPECT_EQ(driverFrequency(87750), 877.5f);
    EXPECT_FALSE(driverAccepts(87400));
    EXPECT_TRUE(driverAccepts(87500));
}

// Window labels are padded on the left in row 1 and on the right in row 2. Print labels use one
// decimal and depend on the grid.
TEST(BandGrid, RowLabelsOfBothCharts) {
    EXPECT_EQ(windowRowLabel(BandGrid::Even, 1), "     87.6");
    EXPECT_EQ(printRowLabel(BandGrid::Even, 1), "87.0");
    EXPECT_EQ(windowRowLabel(BandGrid::Even, 2), "88.0         ");
    EXPECT_EQ(printRowLabel(BandGrid::Even, 21), "107.0");
    EXPECT_EQ(windowRowLabel(BandGrid::Odd, 1), "     87.5");
    EXPECT_EQ(printRowLabel(BandGrid::Odd, 1), "87.1");
    EXPECT_EQ(printRowLabel(BandGrid::Odd, 21), "107.1");
    EXPECT_EQ(windowRowLabel(BandGrid::All, 1), "     87.5");
}

// Eleven chunks run from 87500–89500 to 107500–108000. The first seven have no pan, shown as -1
// here.
TEST(BandGrid, SweepChunksAndTheirPans) {
    const auto chunks = sweepChunks();
    ASSERT_EQ(chunks.size(), 11u);
    EXPECT_EQ(chunks.front().startKHz, 87500);
    EXPECT_EQ(chunks.front().endKHz, 89500);
    EXPECT_EQ(chunks.back().startKHz, 107500);
    EXPECT_EQ(chunks.back().endKHz, 108000);
    std::vector<int> pans;
    for (const auto& c : chunks)
        pans.push_back(sweepPan(c.endKHz).value_or(-1));
    EXPECT_EQ(pans, (std::vector<int>{-1, -1, -1, -1, -1, -1, -1, 2, 4, 6, 6}));
    // Point-run pans exist for 11 and 20 but not for 12. Chart lefts are given in twips.
    EXPECT_EQ(pointRunPan(11), 6);
    EXPECT_EQ(pointRunPan(20), 6);
    EXPECT_EQ(pointRunPan(12), std::nullopt);
    EXPECT_EQ(chartLeftTwips(0), -280);
    EXPECT_EQ(chartLeftTwips(6), -5800);
}

TEST(ScanFile, LinesGoToTheOddGridFromItsBandStart) {
    EXPECT_EQ(scanFileCell(0), (ChartCell{1, 3}));
    EXPECT_EQ(scanFileCell(9), (ChartCell{3, 2}));
    EXPECT_EQ(scanFileCell(102), (ChartCell{21, 5}));

    std::string text;
    for (int k = 0; k < 110; ++k)
        text += std::to_string(k) + "\r\n";
    const auto levels = scanFileLevels(text);
    ASSERT_EQ(levels.size(), 103u);
    EXPECT_EQ(levels.back(), 102);

    // A bare LF also ends a line. Unreadable or empty lines give nullopt but keep their position.
    const auto odd = scanFileLevels("47\r\n-4\nx\r\n\r\n50.5");
    ASSERT_EQ(odd.size(), 5u);
    EXPECT_EQ(odd[0], 47);
    EXPECT_EQ(odd[1], -4);
    EXPECT_EQ(odd[2], std::nullopt);
    EXPECT_EQ(odd[3], std::nullopt);
    EXPECT_EQ(odd[4], 50.5);
}

// Every level, including the last, ends with CR LF. An empty list gives empty text.
TEST(ScanFile, LevelsKeepTheirSign) {
    EXPECT_EQ(scanFileText({47, -4, 50.5, 0}), "47\r\n-4\r\n50.5\r\n0\r\n");
    EXPECT_EQ(scanFileText({}), "");
}

// The expected values pin down how the shown level, the offset and the third argument combine;
// negative levels included.
TEST(ScanLevel, PointRunsAddTheOffsetToTheShownLevel) {
    EXPECT_EQ(pointRunLevel(45.6, 15, 3), 50);
    EXPECT_EQ(pointRunLevel(45.6, 15, 0.5), 47.5);
    EXPECT_EQ(pointRunLevel(-4.5, 0, 0), -5);
}

} // namespace
