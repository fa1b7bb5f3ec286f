// The bars and level gauges, probed pixel by pixel.
#include "testtool/spectrum_bar.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Paints gauges into images and checks how each value turns into filled area by counting pixels of
// exactly the bar or background colour. Column tallies one pixel column of a vertical gauge; the
// LED test walks a single row of a horizontal one, counting lit pixels and gaps.
const QColor Bar(255, 128, 0);
const QColor Background(183, 187, 198);

QImage paint(TGauge& g) {
    return g.grab().toImage();
}

struct Column {
    int barRows = 0;
    int backgroundRows = 0;
    int firstBarRow = -1;
};

// Pixels of any other colour count toward neither tally, and firstBarRow stays -1 when the column
// has no bar pixel.
Column column(const QImage& image, int x) {
    Column c;
    for (int y = 0; y < image.height(); ++y) {
        const QColor p = image.pixelColor(x, y);
        if (p == Bar) {
            ++c.barRows;
            if (c.firstBarRow < 0)
                c.firstBarRow = y;
        } else if (p == Background) {
            ++c.backgroundRows;
        }
    }
    return c;
}

TEST(TMyGauge, SplitsItsAreaAtTheValue) {
    TMyGauge g(nullptr, "301");
    g.resize(7, 100);
    g.SetRange(0, 100);
    g.SetVertical(true);
    g.SetColor(Bar);
    g.SetBkgndColor(Background);
    struct Case {
        int value;
        int barRows;
    };
    // With a 100-pixel height and a 0..100 range, one unit is one row: 25 gives 25 bar rows over
    // 75 background, and 0, 1, 99 and 100 probe both ends.
    for (const Case c : {Case{25, 25}, Case{0, 0}, Case{100, 100}, Case{1, 1}, Case{99, 99}}) {
        g.SetValue(c.value);
        const QImage image = paint(g);
        // Both edge columns of the 7-pixel width are checked, so a bar narrower than the widget
        // fails.
        for (int x : {0, 6}) {
            const Column col = column(image, x);
            EXPECT_EQ(col.barRows, c.barRows) << c.value;
            EXPECT_EQ(col.backgroundRows, 100 - c.barRows) << c.value;
            if (c.barRows > 0) {
                EXPECT_EQ(col.firstBarRow, 100 - c.barRows) << "the bar grows from the bottom";
            }
        }
    }
}

TEST(TMyGauge, IsBorderlessAndValuesStayInRange) {
    TMyGauge g(nullptr, "302");
    EXPECT_EQ(g.GetMargin(), 0);
    EXPECT_EQ(g.GetLedSpacing(), 0);
    g.SetRange(0, 100);
    g.SetValue(150);
    EXPECT_EQ(g.GetValue(), 100);
    g.SetValue(-20);
    EXPECT_EQ(g.GetValue(), 0);
}

TEST(TGauge, LedStyleLightsSegmentsUpToTheValue) {
    TGauge g(nullptr, "197");
    g.resize(140, 13);
    g.SetMargin(0);
    g.SetRange(0, 100);
    g.SetLed(2, 90);
    g.SetColor(Bar);
    g.SetBkgndColor(Background);
    g.SetValue(50);
    const QImage image = paint(g);
    int lit = 0, gaps = 0, lastLit = -1;
    bool wasLit = false;
    for (int x = 0; x < image.width(); ++x) {
        // Row 6 is the middle of the 13-pixel height.
        const bool on = image.pixelColor(x, 6) == Bar;
        lit += on;
        if (on)
            lastLit = x;
        if (wasLit && !on)
            ++gaps;
        wasLit = on;
    }
    // 25 segments of 2 units each in the first half, with a gap after each.
    EXPECT_EQ(gaps, 25);
    // Value 50 of 100 over 140 pixels should leave everything from x = 70 on unlit.
    EXPECT_LT(lastLit, 70);
    EXPECT_GE(lit, 40);
}

} // namespace
