// The zoom view's bars: the grid row of a level, a stored sweep's columns and the synthetic band.
#include "analyzer/tools/zoom_bars.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Each level is 30 + k % 71, so levels climb from 30 to 100 and then start again at 30; for k = 80
// this gives 30 + 9 = 39.
SessionSpectrum sweep(int iStart, int iStop, int count) {
    SessionSpectrum s;
    s.iStart = iStart;
    s.iStop = iStop;
    for (int k = 0; k < count; ++k)
        s.levels.push_back(30 + k % 71);
    return s;
}

TEST(ZoomBars, LevelSetsTheRowFromTheTop) {
    // The row counts down from the top as 100 minus the level: 30 gives row 70 and 100 gives row
    // 0.
    EXPECT_EQ(zoomRow(30), 70);
    EXPECT_EQ(zoomRow(100), 0);
    EXPECT_EQ(zoomRow(45.5), 54); // 54.5 halves to even
    // 100 - 44.5 = 55.5, which rounds to the even 56; a huge level clamps to -32767 instead of
    // overflowing.
    EXPECT_EQ(zoomRow(44.5), 56);
    EXPECT_EQ(zoomRow(1e12), -32767);
}

TEST(ZoomBars, StoredSweepLiesWhereTheLiveViewDrawsIt) {
    // Column is index + 1, and columns stop at 800: of 801 levels over 0..800, index 800 gets no
    // bar.
    const auto full = storedZoomBars(sweep(0, 800, 801));
    ASSERT_EQ(full.size(), 800u);
    EXPECT_EQ(full.front(), (ZoomBar{1, 70}));
    EXPECT_EQ(full.back().column, 800);

    const auto part = storedZoomBars(sweep(400, 480, 81));
    ASSERT_EQ(part.size(), 81u);
    EXPECT_EQ(part.front(), (ZoomBar{401, 70}));
    EXPECT_EQ(part.back(), (ZoomBar{481, 61})); // level 39

    // Indices -20..-1 get no bar, which leaves 41 of the 61 levels; index 0 takes column 1 and
    // level k = 20.
    const auto below = storedZoomBars(sweep(-20, 40, 61));
    ASSERT_EQ(below.size(), 41u);
    EXPECT_EQ(below.front(), (ZoomBar{1, 50})) << "the 21st level, 88.0 MHz, in column 1";
}

TEST(ZoomBars, SyntheticSpectrumPeaksEveryHundredColumns) {
    // The fixed seed makes the random draws, and so the rows checked below, the same on every run.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const auto bars = syntheticZoomBars([&] { return uniform(gen); });
    ASSERT_EQ(bars.size(), 800u);
    for (const auto& b : bars) {
        const int inHundred = b.column % 100;
        if (inHundred == 5) {
            // Peak levels from 81 to 85 land in rows 15 to 19.
            EXPECT_TRUE(b.row >= 15 && b.row <= 19) << b.column << " row " << b.row;
        } else if (inHundred > 10) {
            EXPECT_TRUE(b.row >= 65 && b.row <= 69) << b.column << " row " << b.row;
        }
    }
    EXPECT_EQ(bars[4].column, 5);
    EXPECT_EQ(bars[104].column, 105);
    EXPECT_DOUBLE_EQ(syntheticLevel(5, 0.0), 81.0);
    EXPECT_DOUBLE_EQ(syntheticLevel(103, 0.5), 63.0);
    // Away from the peak, the draw r moves the level from 31 up toward 35, as 34.96 at r = 0.99
    // and 32 at r = 0.25 show.
    EXPECT_DOUBLE_EQ(syntheticLevel(110, 0.0), 31.0);
    EXPECT_DOUBLE_EQ(syntheticLevel(111, 0.99), 34.96);
    EXPECT_DOUBLE_EQ(syntheticLevel(200, 0.25), 32.0);
}

} // namespace
