// The graph plotter on a picture box: steps, the labels of each mode, bars,
// cells and the loops and ranges that must not hang or divide by zero.
#include "analyzer/main/graph_plotter.h"
#include "platform/gui/picture_box.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <map>
#include <set>

using platform::gui::PictureBox;
using platform::gui::PictureText;

namespace {

const QColor Background(0, 0, 40);  // "2621440"
const QColor Labels(255, 255, 255); // "16777215"
const QColor Grid(128, 128, 128);   // "8421504"
const QColor Trace(157, 165, 255);  // "16754077"

// Each test starts from a 700 x 200 pixel picture at 15 twips a pixel, with plot drawing on it in
// the colours above; mode and margins come from init.
class PlotterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Labels are formatted through the default QLocale, so the C locale pins the decimal point
        // to '.'; TearDown restores the system locale so a test that switches it does not leak
        // into the next.
        QLocale::setDefault(QLocale::c());
        picture.resize(700, 200); // 10500 x 3000 twips
        plot.GraphPicture = &picture;
        plot.TraceColor = "16754077";
        plot.BackgroundColor = "2621440";
        plot.LabelColor = "16777215";
        plot.GridColor = "8421504";
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    struct Settings {
        std::int16_t mode, left, right, top, bottom, rangeX, rangeY;
        bool labelFlag = false;
    };
    // GraphInit reads all these settings to compute the steps and draw, so it runs last; StepX 25
    // is the amount each mode-1 label index counts away from the centre.
    void init(const Settings& s) {
        plot.GraphMode = s.mode;
        plot.MarginLeft = s.left;
        plot.MarginRight = s.right;
        plot.MarginTop = s.top;
        plot.MarginBottom = s.bottom;
        plot.RangeX = s.rangeX;
        plot.RangeY = s.rangeY;
        plot.LabelFlag = s.labelFlag;
        plot.StepX = 25;
        plot.GraphInit();
    }
    // The spectrum tools' settings for modes 1 and 2.
    void mode1(std::int16_t rangeX, bool labelFlag) { init({1, 300, 200, 400, 490, rangeX, 50, labelFlag}); }
    void band(std::int16_t mode, std::int16_t rangeX) { init({mode, 300, 10, 400, 640, rangeX, 70, true}); }
    // The texts written on one line of the picture, by their x.
    std::map<double, PictureText> textsAt(double y) const {
        // Keyed by x, so a line's labels iterate left to right and can be looked up by position; y
        // must match exactly.
        std::map<double, PictureText> row;
        for (const PictureText& t : picture.texts())
            if (t.at.y() == y)
                row[t.at.x()] = t;
        return row;
    }
    QColor pixel(QPointF twips) const { return picture.image().pixelColor(picture.toPixels(twips)); }
    // Runs of a colour along a pixel row.
    int runs(int row, QColor color) const {
        // A run counts once where a matching pixel follows a non-matching one, so a row crossing N
        // separate ticks gives N.
        int n = 0;
        bool in = false;
        for (int x = 0; x < picture.image().width(); ++x) {
            const bool hit = picture.image().pixelColor(x, row) == color;
            n += hit && !in;
            in = hit;
        }
        return n;
    }
    bool onlyBackground() const {
        const QImage& image = picture.image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != Background)
                    return false;
        return true;
    }

    PictureBox picture{nullptr, "Picture1"};
    Class1 plot;
};

} // namespace

// roundHalfEven sends exact halves to the even neighbour on both signs and anything else to the
// nearest integer, so 19.9999997 gives 20. colorFromBgrText reads a decimal number whose low byte
// is red, allows surrounding blanks, and gives black for empty text or text that is no number.
TEST(PlotterNumbers, HalvesGoToTheEvenNeighbourAndColoursAreBgr) {
    const struct {
        double value;
        int rounded;
    } cases[] = {{2.5, 2},   {3.5, 4},   {0.5, 0},         {-2.5, -2},
                 {-3.5, -4}, {42.2, 42}, {19.9999997, 20}, {4.6, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;

    EXPECT_EQ(colorFromBgrText("16754077"), QColor(157, 165, 255));
    EXPECT_EQ(colorFromBgrText("255"), QColor(255, 0, 0));
    EXPECT_EQ(colorFromBgrText(" 49152 "), QColor(0, 192, 0));
    EXPECT_EQ(colorFromBgrText("red"), QColor(0, 0, 0));
    EXPECT_EQ(colorFromBgrText(""), QColor(0, 0, 0));
}

TEST_F(PlotterTest, StepsComeFromTheDrawableSizeRoundedHalfEven) {
    // mode1 puts margins of 300 left, 200 right, 400 top and 490 bottom on the 10500 x 3000 twip
    // picture, leaving the 10000 x 2110 twips that the steps divide.
    mode1(17, true);
    EXPECT_EQ(plot.yStep(), 42);  // 2110 / 50 = 42.2
    EXPECT_EQ(plot.xStep(), 588); // 10000 / 17 = 588.2
    plot.RangeX = 16;             // 10000 / 16 = 625
    plot.RangeY = 20;             // 2110 / 20 = 105.5, to the even 106
    // The new ranges take effect only through this GraphInit, which recomputes both steps.
    plot.GraphInit();
    EXPECT_EQ(plot.yStep(), 106);
    EXPECT_EQ(plot.xStep(), 625);
    plot.RangeY = 4; // 527.5 to 528
    plot.GraphInit();
    EXPECT_EQ(plot.yStep(), 528);
}

// The y labels stand at x 10, one per 10 dB, 420 twips (ten steps of 42) apart from 310, with the
// last at 2820 rather than 2830, the same y as the Khz caption.
TEST_F(PlotterTest, Mode1AxesAndCaptions) {
    mode1(17, true);
    const auto yLabels = [&] {
        std::vector<std::pair<double, QString>> v;
        for (const PictureText& t : picture.texts())
            if (t.at.x() == 10)
                v.emplace_back(t.at.y(), t.text);
        return v;
    }();
    const std::vector<std::pair<double, QString>> expected = {{310, "  0"},  {730, "-10"},  {1150, "-20"},
                                                              {1570, "-30"}, {1990, "-40"}, {2410, "-50"},
                                                              {2820, "-60"}};
    EXPECT_EQ(yLabels, expected);
    // Both captions are bold in the label colour, yet afterwards the picture's font is plain again
    // and its fore colour is the trace colour, ready for bars.
    for (const auto& [text, at] : {std::pair{"Khz", QPointF(8800, 2820)}, {"dB", QPointF(40, 60)}}) {
        const auto it = std::find_if(picture.texts().begin(), picture.texts().end(),
                                     [&](const PictureText& t) { return t.text == text; });
        ASSERT_NE(it, picture.texts().end()) << text;
        EXPECT_EQ(it->at, at);
        EXPECT_TRUE(it->bold);
        EXPECT_EQ(it->color, Labels);
    }
    EXPECT_FALSE(picture.fontBold());
    EXPECT_EQ(picture.foreColor(), Trace);
    // Axis lines at the left margin and 10 twips inside the right edge.
    EXPECT_EQ(pixel({300, 1000}), Labels);
    EXPECT_EQ(pixel({10490, 1000}), Labels);
    // Grid: a band at i = 0 (MT - 8 to MT + 6) and a line at i = 1.
    EXPECT_EQ(pixel({5000, 400}), Grid);
    EXPECT_EQ(pixel({5000, 610}), Grid);
    EXPECT_EQ(pixel({5000, 500}), Background);
}

// Labels stand on y = 50 steps + MarginTop + 40 at x = index times xStep + 350. The red "  F0"
// marks the centre index, 8 for 17 columns, 4 for 8 and 7 for 14; the others give their distance
// from it times 25, with " -" on the left side. With LabelFlag every second index is labelled,
// counting from 0 and again from the centre; without it every index is.
TEST_F(PlotterTest, Mode1LabelSetsAndTheRedCentre) {
    const struct {
        std::int16_t rangeX;
        bool labelFlag;
        std::set<int> indexes;
        int centre;
    } cases[] = {
        {17, true, {0, 2, 4, 6, 8, 10, 12, 14, 16}, 8},
        {8, true, {0, 2, 4, 6}, 4},
        {14, true, {0, 2, 4, 6, 7, 9, 11, 13}, 7},
        {8, false, {0, 1, 2, 3, 4, 5, 6, 7}, 4},
    };
    for (const auto& c : cases) {
        // Clearing drops the previous case's texts so textsAt sees only this case's labels.
        picture.clear();
        mode1(c.rangeX, c.labelFlag);
        const double y = 50.0 * plot.yStep() + 400 + 40;
        std::set<int> indexes;
        for (const auto& [x, t] : textsAt(y)) {
            const int i = int((x - 350) / plot.xStep());
            indexes.insert(i);
            EXPECT_EQ(t.text, i == c.centre ? QString("  F0")
                                            : (i < c.centre ? " -" : "  ") +
                                                  QString::number(std::abs(i - c.centre) * 25));
            EXPECT_EQ(t.color, i == c.centre ? QColor(255, 0, 0) : Labels);
        }
        EXPECT_EQ(indexes, c.indexes) << c.rangeX;
    }
    mode1(17, true);
    // Index 0 is eight columns left of the centre: -8 times 25 = -200; index 16 gives +200.
    EXPECT_EQ(textsAt(2540).at(350).text, " -200");
    EXPECT_EQ(textsAt(2540).at(16 * 588 + 350).text, "  200");

    // The carrier's bar (x = 9, index 8) is red; the next has the trace colour again.
    for (std::int16_t x = 8; x <= 10; ++x) {
        // GraphLine writes the limited magnitude back into y (as the next test checks), so each
        // call needs a variable.
        std::int16_t y = 10;
        plot.GraphLine(x, y);
    }
    // A bar spans (x - 1) times 588 + 500 to x times 588 + 300 twips, so this point is near its
    // middle and below its top at 10 times 42 + 400 = 820.
    const auto middle = [&](int x) { return QPointF((x - 0.5) * 588 + 300 + 100, 2000); };
    EXPECT_EQ(pixel(middle(8)), Trace);
    EXPECT_EQ(pixel(middle(9)), QColor(255, 0, 0));
    EXPECT_EQ(pixel(middle(10)), Trace);
    EXPECT_EQ(picture.foreColor(), Trace);
}

// A bar's height comes from the magnitude of y limited to RangeY 50: -35 becomes 35 and 80 becomes
// 50. Each bar runs from y times 42 + 400 down to the bottom margin at 2510, and the MarginRight
// gap before bar 2, 888 to 1088 twips, stays clear at 988.
TEST_F(PlotterTest, BarsTakeTheMagnitudeLimitedToTheRangeAndWriteItBack) {
    mode1(17, false);
    const struct { std::int16_t x, y, back; } cases[] = {{2, -35, 35}, {4, 80, 50}, {6, 0, 0}};
    for (const auto& c : cases) {
        std::int16_t y = c.y;
        plot.GraphLine(c.x, y);
        EXPECT_EQ(y, c.back) << c.y;
        // The bar spans from (x - 1)·xs + MR + ML to x·xs + ML; its top is y·ys + MT.
        const int column = picture.toPixels({(c.x - 1) * 588.0 + 200 + 300 + 200, 0}).x();
        // The top pixel has the trace colour and the pixel above it does not, so the top lands
        // exactly on y times ys + MT.
        const int top = picture.toPixels({0, c.back * 42.0 + 400}).y();
        EXPECT_EQ(picture.image().pixelColor(column, top), Trace) << c.y;
        EXPECT_NE(picture.image().pixelColor(column, top - 1), Trace) << c.y;
        EXPECT_EQ(picture.image().pixelColor(column, picture.toPixels({0, 3000 - 490}).y()), Trace);
    }
    // The gap of MarginRight at the left of each bar.
    EXPECT_NE(pixel({588 + 300 + 100, 2400}), Trace);
}

// 4030 pixels give 60450 twips, less 310 of margins leaves 60140 for 800 points: 75.175, rounded
// to 75. Labels run every 20 points from 88.0 to 108.0, 41 in all, each 200 twips left of its
// point at x = 100 + i times 75.
TEST_F(PlotterTest, BandModeLabelsAndTicks) {
    picture.resize(4030, 300); // 60450 x 4500 twips: 75 twips a point
    band(2, 800);
    ASSERT_EQ(plot.xStep(), 75);
    // yStep is 3460 / 70 = 49.4, rounded to 49, from the 4500 - 400 - 640 twips between the
    // margins.
    const double labelY = 70.0 * plot.yStep() + 400 + 70;
    const auto labels = textsAt(labelY);
    ASSERT_EQ(labels.size(), 41u);
    EXPECT_EQ(labels.begin()->second.text, " 88.0");
    EXPECT_EQ(labels.at(100 + 20 * 75).text, " 88.5");
    EXPECT_EQ(labels.rbegin()->second.text, " 108.0");
    EXPECT_EQ(labels.rbegin()->first, 100 + 800 * 75);

    std::vector<QString> levels;
    for (const auto& t : picture.texts())
        if (t.at.x() == 0)
            levels.push_back(t.text);
    EXPECT_EQ(levels, (std::vector<QString>{"100", " 90", " 80", " 70", " 60", " 50", " 40", " 30", " 20"}));

    // Ticks from T = B - 10: minor ones 60 long, major ones 70 long and 14 wide.
    const double t = 70.0 * plot.yStep() + 400 - 10;
    // At t + 30 every tick crosses the row, one per 4 points, so 200 gaps give 201 runs; at t + 66
    // only the 41 major ticks, one per label, reach.
    EXPECT_EQ(runs(picture.toPixels({0, t + 30}).y(), Grid), 201);
    EXPECT_EQ(runs(picture.toPixels({0, t + 66}).y(), Grid), 41);
    EXPECT_EQ(pixel({300 + 4 * 75, t + 30}), Grid);
    EXPECT_NE(pixel({300 + 2 * 75, t + 30}), Grid);

    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    plot.GraphClean();
    EXPECT_EQ(textsAt(labelY).rbegin()->second.text, " 108,0");
}

TEST_F(PlotterTest, BandLabelsStandApartOnANarrowPicture) {
    const struct {
        int twips; // the zoom view's widths: the design's, after Lower, after a second Lower
        std::size_t labels;
    } cases[] = {{30405, 41}, {20270, 21}, {13513, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twips);
        picture.resize(c.twips / 15, 5660 / 15);
        picture.clear(); // a label past the right edge outlives the background's fill
        band(2, 800);
        const auto labels = textsAt(70.0 * plot.yStep() + 400 + 70);
        EXPECT_EQ(labels.size(), c.labels);
        EXPECT_EQ(labels.begin()->second.text, " 88.0");
        EXPECT_EQ(labels.rbegin()->second.text, " 108.0");
        for (auto it = labels.begin(); std::next(it) != labels.end(); ++it)
            EXPECT_LE(it->second.pixels.right(), std::next(it)->second.pixels.left())
                << it->second.text.toStdString() << std::next(it)->second.text.toStdString();
    }
}

// With one unit per pixel the margins and steps are in pixels; mode 3 puts labels 6 below the
// bottom line instead of 70, the first at 12, 28 left of the 40 margin. Labels use MS Serif 7,
// level labels MS Sans Serif 8.25, and the picture keeps MS Serif afterwards.
TEST_F(PlotterTest, SmallUnitModeUsesTheInstalledFontsAndShortTicks) {
    picture.setUnitsPerPixel(1);
    picture.resize(2000, 200);
    init({3, 40, 10, 20, 40, 800, 70, true});
    ASSERT_EQ(plot.xStep(), 2); // 1950 / 800
    ASSERT_EQ(plot.yStep(), 2); // 140 / 70
    const double labelY = 70.0 * plot.yStep() + 20 + 6;
    const auto labels = textsAt(labelY);
    ASSERT_EQ(labels.size(), 41u);
    EXPECT_EQ(labels.begin()->second.text, " 88.0");
    EXPECT_EQ(labels.begin()->first, 12);
    EXPECT_EQ(labels.rbegin()->second.text, " 108.0");
    EXPECT_EQ(labels.begin()->second.fontName, "MS Serif");
    EXPECT_EQ(labels.begin()->second.fontSize, 7);
    for (const auto& text : picture.texts()) {
        if (text.text == " 90") {
            EXPECT_EQ(text.fontName, "MS Sans Serif");
            EXPECT_DOUBLE_EQ(text.fontSize, 8.25);
        }
        if (text.text == "MHz") {
            EXPECT_TRUE(text.bold);
            EXPECT_DOUBLE_EQ(text.at.x(), 8800.0 / 17);
        }
    }
    EXPECT_EQ(picture.fontName(), "MS Serif");

    // Ticks at T = B: 5 tall every 20 points, 4 tall (end left out) otherwise.
    const int t = 70 * plot.yStep() + 20;
    EXPECT_EQ(runs(t + 2, Grid), 201);
    EXPECT_EQ(runs(t + 5, Grid), 41);
}

TEST_F(PlotterTest, SmallBandRangesStepByAtLeastOne) {
    // The rounded label step is 0 up to 20 points and the tick step up to 100.
    picture.resize(4030, 300);
    // A step of 0 would never advance the drawing loop; stepping by at least 1 gives each of the
    // 20 points a label, 21 in all.
    band(2, 20);
    EXPECT_EQ(textsAt(70.0 * plot.yStep() + 400 + 70).size(), 21u);
    // Likewise 100 points with a tick step of 0 still get one tick each, 101 in all.
    band(2, 100);
    const double t = 70.0 * plot.yStep() + 400 - 10;
    EXPECT_EQ(runs(picture.toPixels({0, t + 30}).y(), Grid), 101);
    band(3, 5); // label step 0.5 / 4 MHz rounds to 0
    EXPECT_EQ(textsAt(70.0 * plot.yStep() + 400 + 6).size(), 6u);
}

// For each bad range pair, GraphInit wipes the bar just drawn back to background, writes no text
// and resets the fore colour; GraphLine, GraphPixel and GraphRepaint then draw nothing and leave y
// at -80 rather than limiting it. mode1 at the top of the next pass makes the ranges valid again.
TEST_F(PlotterTest, ZeroRangesOnlyCleanAndPlotNothingUntilValid) {
    for (const auto& [rangeX, rangeY] : {std::pair<std::int16_t, std::int16_t>{0, 50}, {17, 0}, {-3, 50}}) {
        mode1(17, true);
        std::int16_t y = 5;
        plot.GraphLine(3, y);
        plot.RangeX = rangeX;
        plot.RangeY = rangeY;
        plot.GraphInit();
        EXPECT_TRUE(onlyBackground()) << rangeX << " " << rangeY;
        EXPECT_TRUE(picture.texts().empty());
        EXPECT_EQ(picture.foreColor(), Trace);

        y = -80;
        plot.GraphLine(3, y);
        plot.GraphPixel(2, 2, 255);
        plot.GraphRepaint();
        EXPECT_EQ(y, -80);
        EXPECT_TRUE(onlyBackground());
    }
    // Once the ranges are valid and GraphInit has run, bars draw again: 1776 twips lies inside bar
    // 3's span of 1676 to 2064.
    plot.RangeX = 17;
    plot.RangeY = 50;
    plot.GraphInit();
    std::int16_t y = 10;
    plot.GraphLine(3, y);
    EXPECT_EQ(pixel({2 * 588 + 300 + 300, 2000}), Trace);
}

// Mode 0 with margins 100, 0, 100, 100 and ranges of 40 gives steps of 10400 / 40 = 260 and 2800 /
// 40 = 70, and its GraphInit draws no axes or labels.
TEST_F(PlotterTest, Mode0CleanLeavesTheBackgroundAndCellsKeepTheirColour) {
    init({0, 100, 0, 100, 100, 40, 40});
    EXPECT_TRUE(onlyBackground());
    EXPECT_TRUE(picture.texts().empty());

    std::int16_t y = 5;
    plot.GraphLine(7, y);
    EXPECT_EQ(pixel({6.5 * plot.xStep() + 100, 2000}), Trace);

    // A cell: a stroke at the column's left edge, 0.8 of a y step tall.
    plot.GraphPixel(10, 20, 0x00FF00);
    // Cell (10, 20) starts at 10 times 260 + 100 = 2700 across and 20 times 70 + 100 = 1500 down;
    // 0.7 of a step down is still inside, 30 twips right is not.
    const double left = 10.0 * plot.xStep() + 100;
    const double top = 20.0 * plot.yStep() + 100;
    EXPECT_EQ(pixel({left, top}), QColor(0, 255, 0));
    EXPECT_EQ(pixel({left, top + 0.7 * plot.yStep()}), QColor(0, 255, 0));
    EXPECT_NE(pixel({left + 30, top}), QColor(0, 255, 0));
    EXPECT_EQ(picture.foreColor(), QColor(0, 255, 0));

    plot.GraphClean();
    EXPECT_TRUE(onlyBackground());
    EXPECT_EQ(picture.foreColor(), Trace);
}

// With no GraphPicture set none of the calls draws: y keeps -5 rather than being limited to 5, and
// the y step stays 0.
TEST(Plotter, WithoutAPictureDrawsNothing) {
    Class1 plot;
    plot.RangeX = 10;
    plot.RangeY = 10;
    plot.GraphInit();
    std::int16_t y = -5;
    plot.GraphLine(1, y);
    plot.GraphPixel(1, 1, 255);
    plot.GraphClean();
    EXPECT_EQ(y, -5);
    EXPECT_EQ(plot.yStep(), 0);
}
