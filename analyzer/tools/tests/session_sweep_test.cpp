// The spectrum analyzer's sweep: the header's range as band points, their frequencies and levels.
#include "analyzer/tools/session_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(SpectrumSweep, HeaderRangesBecomeBandPoints) {
    struct Case {
        float start, stop;
        float sweepStart, sweepStop;
        int iStart, iStop;
    };
    const Case cases[] = {
        {88, 108, 88, 108, 0, 800},   // 801 points
        {88, 0, 88, 108, 0, 800},     // no stop: the band's end
        {88, 88.5f, 88, 89, 0, 40},   // raised to 89 MHz
        {98, 100, 98, 100, 400, 480}, //
        // Floats a little under 98.1 and 101.1: the nearest point, not the one below.
        {98.1f, 101.1f, 98.1f, 101.1f, 404, 524},
        {87.5f, 108, 88, 108, 0, 800}, // below the band: negative points before
        {80, 120, 88, 108, 0, 800},
        {110, 108, 108, 108, 800, 800},
        {107, 89, 107, 89, 760, 40}, // an empty range
    };
    for (const Case& c : cases) {
        const SweepRange r = sweepRangeOf(c.start, c.stop);
        EXPECT_FLOAT_EQ(r.startMHz, c.sweepStart) << c.start << "-" << c.stop;
        EXPECT_FLOAT_EQ(r.stopMHz, c.sweepStop) << c.start << "-" << c.stop;
        EXPECT_EQ(r.iStart, c.iStart) << c.start << "-" << c.stop;
        EXPECT_EQ(r.iStop, c.iStop) << c.start << "-" << c.stop;
        EXPECT_EQ(r.empty(), c.iStop < c.iStart);
    }
    const SweepRange nan = sweepRangeOf(std::numeric_limits<float>::quiet_NaN(), 100);
    EXPECT_EQ(nan.iStart, 0);
}

TEST(SpectrumSweep, PointFrequenciesInTenthsOfMegahertz) {
    EXPECT_FLOAT_EQ(pointFrequency(0), 880);
    EXPECT_FLOAT_EQ(pointFrequency(1), 880.25f);
    EXPECT_FLOAT_EQ(pointFrequency(420), 985);
    EXPECT_FLOAT_EQ(pointFrequency(800), 1080);
}

TEST(SpectrumSweep, LevelsWithTheFieldCorrectionFlooredAndLimited) {
    struct Case {
        double raw, correction;
        int level;
    };
    const Case cases[] = {
        {20.4, 15, 30},  // 21.9 floored to 21, raised to 30
        {99.5, 10, 100}, // 100.5 floored to 100
        {65.9, 0, 65},   {64.2, -5, 63}, {140, 0, 100}, {-3, 0, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointLevel(static_cast<float>(c.raw), c.correction), c.level) << c.raw;
    EXPECT_EQ(pointLevel(std::nan(""), 0), 30);
}

} // namespace
