// The chart control as the forms drive it: current cell, number text, labels.
#include "platform/gui/chart_control.h"

#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

using namespace platform::gui;

namespace {

class ChartControlTest : public ::testing::Test {
protected:
    // QLocale::setDefault is process-wide, so each test ends by putting back the C locale;
    // otherwise the Spanish default set below would change how later tests parse and show numbers.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Under the Spanish locale a comma is the decimal mark, so "17,5" reads as 17.5. The table also
// expects "10.5" to give 10.5, and expects text that is not a number, or empty text, to store 0.
// Each case sets row 3 first, so every write lands in cell (3, 1).
TEST_F(ChartControlTest, DataIsNumberTextOfTheUsersLocaleAtTheCurrentCell) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    ChartControl chart(nullptr, "Graph1", 8, 1);
    const struct {
        const char* text;
        double value;
    } cases[] = {{"17,5", 17.5}, {"15", 15}, {"-2,3", -2.3}, {"10.5", 10.5}, {"abc", 0}, {"", 0}};
    for (const auto& c : cases) {
        chart.setRow(3);
        chart.setData(c.text);
        EXPECT_DOUBLE_EQ(chart.value(3, 1), c.value) << c.text;
    }
    // data() gives back the text of the current cell as the user's locale writes it, so 17.5 comes
    // back as "17,5".
    chart.setData("17,5");
    EXPECT_EQ(chart.data(), "17,5");
    chart.setRowLabel("1K");
    EXPECT_EQ(chart.rowLabel(3), "1K");

    // A blank string empties the cell, while "0" stores a real zero. isEmpty and data() are the
    // two ways to tell an empty cell from one that holds 0.
    chart.setData(" ");
    EXPECT_TRUE(chart.isEmpty(3, 1));
    EXPECT_EQ(chart.data(), "");
    chart.setData("0");
    EXPECT_FALSE(chart.isEmpty(3, 1));
    EXPECT_EQ(chart.data(), "0");

    chart.setRow(9); // past the row count: the current row stays
    chart.setData("99");
    EXPECT_EQ(chart.row(), 3);
    // The write still reaches row 3, because setRow ignored the row past the count.
    EXPECT_DOUBLE_EQ(chart.value(3, 1), 99);
}

TEST_F(ChartControlTest, CountsKeepTheCellsThatRemain) {
    ChartControl chart(nullptr, "Graph1", 21, 5);
    chart.setValue(1, 3, 40);
    chart.setValue(21, 5, 55);
    chart.setRow(21);
    chart.setRowLabel("107.1");
    // Widening from 5 to 10 columns keeps every existing value. The new column 10 reads 0.
    chart.setColumnCount(10);
    EXPECT_DOUBLE_EQ(chart.value(1, 3), 40);
    EXPECT_DOUBLE_EQ(chart.value(21, 5), 55);
    EXPECT_DOUBLE_EQ(chart.value(21, 10), 0);
    // Shrinking to 7 rows drops the current row 21, so the current row moves to the new last row,
    // 7. Row 1 keeps its value.
    chart.setRowCount(7);
    EXPECT_EQ(chart.row(), 7);
    EXPECT_DOUBLE_EQ(chart.value(1, 3), 40);
    // Growing back to 21 rows does not restore what the shrink dropped: cell (21, 5) reads 0
    // again, and row 21's label "107.1" is gone.
    chart.setRowCount(21);
    EXPECT_DOUBLE_EQ(chart.value(21, 5), 0);
    EXPECT_EQ(chart.rowLabel(21), "");
}

TEST_F(ChartControlTest, BarsStandInTheirSeriesColourOnTheValueRange) {
    ChartControl chart(nullptr, "Graph1", 2, 2);
    chart.resize(200, 130);
    chart.setValueRange(0, 100);
    chart.setSeriesColor(2, QColor(255, 0, 255));
    chart.setValue(1, 1, 50);
    chart.setValue(2, 2, 100);
    chart.setValue(2, 1, 150); // clipped at the top of the range

    const QRect plot = chart.plotRect();
    const QRect half = chart.barRect(1, 1);
    const QRect full = chart.barRect(2, 2);
    // On the range 0..100 the value 50 fills half the plot height. The tolerance of one pixel
    // allows for rounding.
    EXPECT_NEAR(half.height(), plot.height() / 2.0, 1.0);
    EXPECT_EQ(full.height(), plot.height());
    EXPECT_EQ(chart.barRect(2, 1).height(), plot.height());
    // A cell that was never set draws no bar. clearValue returns a cell to that state, and the
    // cleared cell reads 0.
    EXPECT_TRUE(chart.barRect(1, 2).isEmpty());
    chart.setValue(1, 2, 30);
    EXPECT_FALSE(chart.barRect(1, 2).isEmpty());
    chart.clearValue(1, 2);
    EXPECT_TRUE(chart.barRect(1, 2).isEmpty());
    EXPECT_DOUBLE_EQ(chart.value(1, 2), 0);
    // Row 2's bars stand to the right of row 1's and still inside the widget.
    EXPECT_LT(full.left(), chart.width());
    EXPECT_GT(full.left(), half.right());

    const QImage image = chart.grab().toImage();
    // Series 1 keeps its default colour and series 2 shows the magenta set above. Three pixels
    // above the half bar the background is white.
    EXPECT_EQ(QColor(image.pixel(half.center())), chart.seriesColor(1));
    EXPECT_EQ(QColor(image.pixel(full.center())), QColor(255, 0, 255));
    EXPECT_EQ(QColor(image.pixel(half.center().x(), half.top() - 3)), QColor(Qt::white));
}

TEST_F(ChartControlTest, ValueAxisNumbersStandLeftOfThePlot) {
    ChartControl chart(nullptr, "Graph1", 2, 1);
    chart.resize(300, 200);
    chart.setValueRange(0, 30);
    chart.setValue(1, 1, 30);
    const QRect without = chart.plotRect();
    // Six steps over 0..30 put grid heights at 0, 5, …, 30, which is the seven values the loop
    // below checks. The labels take room left of the plot: at least the width of "30".
    chart.setValueAxisLabels(true, 6);
    const QRect plot = chart.plotRect();
    EXPECT_EQ(without.left(), 0);
    EXPECT_GE(plot.left(), chart.fontMetrics().horizontalAdvance("30"));
    EXPECT_EQ(plot.right(), chart.width() - 1);
    EXPECT_LT(plot.height(), without.height());
    // Bars keep to the plot; the top of the range is its top.
    EXPECT_GT(chart.barRect(1, 1).left(), plot.left());
    EXPECT_EQ(chart.barRect(1, 1).top(), plot.top());

    // Something is written beside each of the seven grid heights, nothing below the last.
    const QImage image = chart.grab().toImage();
    // For a given height, inked scans every column left of the plot over a band of ±3 rows,
    // clamped inside the image. It reports whether any pixel there is not white.
    const auto inked = [&](int y) {
        for (int x = 0; x < plot.left(); ++x)
            for (int dy = -3; dy <= 3; ++dy)
                if (QColor(image.pixel(x, std::clamp(y + dy, 0, image.height() - 1))) != QColor(Qt::white))
                    return true;
        return false;
    };
    for (int k = 0; k <= 6; ++k)
        EXPECT_TRUE(inked(chart.yOfValue(5.0 * k))) << k;
    // Two pixels above the bottom edge lies below the 0 line, so the label column must be blank
    // there.
    EXPECT_FALSE(inked(chart.height() - 2));
}

} // namespace
