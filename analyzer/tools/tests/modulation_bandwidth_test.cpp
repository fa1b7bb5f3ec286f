// The modulation-bandwidth curve, table and drawing, without a window.
#include "analyzer/tools/modulation_bandwidth.h"

#include "platform/gui/picture_box.h"
#include "platform/gui/twips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Negatives read as 100, 21 to 25 dB share 7, 26 to 30 share 4, and from 31 on it is 0. A fraction
// goes to a whole decibel first: 6.4 reads as 6 (50) and 6.6 as 7 (45), while the halves 6.5 and
// 7.5 land on 6 and 8 (50 and 40), the even neighbour each time.
TEST(ModulationTable, WholeDecibelsAndTheRangesAbove20) {
    const struct {
        double attenuation;
        float percent;
    } cases[] = {{0, 100}, {-3, 100}, {1, 90}, {6, 50}, {12, 25},  {20, 10},  {21, 7},   {25, 7},
                 {26, 4},  {30, 4},   {31, 0}, {80, 0}, {6.4, 50}, {6.6, 45}, {6.5, 50}, {7.5, 40}};
    for (const auto& c : cases)
        EXPECT_EQ(modulationTable(c.attenuation), c.percent) << c.attenuation;
}

// k is in kHz from the carrier. In the narrow case, 96 at 10 and 54 at 35 lie on straight lines
// from 100 to 90 and from 90 to 0 across 25 kHz. Yet 25 itself gives 93.75 rather than 90, so the
// blend does more than join the held values.
TEST(ModulationCurve, BlendsTheHeldPercentsAcrossEachOffset) {
    const auto falling = modulationCurve({100, 100, 80, 50, 20, 10, 0, 0});
    const struct {
        int k;
        float value;
    } fallingCases[] = {{10, 100},    {16, 99.6475f}, {25, 96.25f}, {50, 83.75f},
                        {75, 53.75f}, {100, 23.75f},  {150, 3.75f}};
    for (const auto& c : fallingCases)
        EXPECT_NEAR(falling[c.k], c.value, 1e-4) << c.k;

    const auto narrow = modulationCurve({100, 90, 0, 0, 0, 0, 0, 0});
    const struct {
        int k;
        float value;
    } narrowCases[] = {{10, 96}, {25, 93.75f}, {35, 54}, {50, 3.75f}, {60, 0}, {66, 0}, {150, 0}};
    for (const auto& c : narrowCases)
        EXPECT_NEAR(narrow[c.k], c.value, 1e-4) << c.k;
}

// Every expected scale, label place and pixel in these tests follows from this one geometry in
// twips, so changing it moves them all.
class ModulationGraphTest : public ::testing::Test {
protected:
    ModulationGraphTest() : picture(nullptr, "Picture1") {
        picture.setGeometry(platform::gui::twipsRect(60, 60, 10485, 6135));
    }
    // Reads the drawn image at a point given in the picture's scale units, converted to pixels.
    QColor at(double x, double y) { return picture.image().pixelColor(picture.toPixels({x, y})); }

    platform::gui::PictureBox picture;
};

TEST_F(ModulationGraphTest, ScalesComeFromThePicturesSize) {
    ModulationGraph graph(picture);
    EXPECT_EQ(graph.unitsPerPercent(), 52);
    EXPECT_NEAR(graph.unitsPerKHz(), 67.2333f, 1e-3);
    EXPECT_EQ(graph.halfStep(), 34);
    EXPECT_EQ(graph.labelRowY(), 5700);
}

TEST_F(ModulationGraphTest, LabelsAndTitlesStandWhereTheGraphPutsThem) {
    ModulationGraph graph(picture);
    graph.GraphClean();
    std::map<QString, QPointF> texts;
    for (const auto& t : picture.texts())
        texts[t.text] = t.at;
    // " 0" keeps its leading space and stands on the label row at 5700, while "150" is placed from
    // 130 plus 150 kHz of scale.
    EXPECT_EQ(texts.at(" 0"), QPointF(320, 5700));
    EXPECT_NEAR(texts.at("150").x(), 130 + 150 * graph.unitsPerKHz(), 1e-3);
    // "100" is found by its x of 40 because the map keeps only one place per text, and the y-axis
    // label can share its text with another label.
    const auto yLabel100 = std::find_if(picture.texts().begin(), picture.texts().end(),
                                        [](const auto& t) { return t.text == "100" && t.at.x() == 40; });
    ASSERT_NE(yLabel100, picture.texts().end());
    EXPECT_EQ(yLabel100->at, QPointF(40, 300));
    EXPECT_EQ(texts.at("BW=+/-Khz"), QPointF(9200, picture.scaleHeight() - 180));
    for (const auto& t : picture.texts()) {
        if (t.text == "%Mod" || t.text == "BW=+/-Khz") {
            EXPECT_TRUE(t.bold);
        }
    }
}

TEST_F(ModulationGraphTest, LabelsAndTitlesLieWhollyInsideThePicture) {
    ModulationGraph graph(picture);
    graph.GraphClean();
    const QRect inside(QPoint(0, 0), picture.image().size());
    for (const auto& t : picture.texts())
        EXPECT_TRUE(inside.contains(t.pixels)) << t.text.toStdString();
}

TEST_F(ModulationGraphTest, FillIsLightGreenInBandYellowBeyondUnderABlueCurve) {
    ModulationGraph graph(picture);
    graph.RebuildCurve({100, 100, 80, 50, 20, 10, 0, 0});
    // Under the curve at 50 kHz (83.75 %) and at 100 kHz (23.75 %), above the 0 line.
    EXPECT_EQ(at(graph.xOf(50) - 40, graph.yOf(45)), ModulationGraph::InBandColour);
    EXPECT_EQ(at(graph.xOf(100) - 40, graph.yOf(15)), ModulationGraph::OutBandColour);
    EXPECT_EQ(at(graph.xOf(100) - 40, graph.yOf(65)), QColor(Qt::white));
    // On the curve just before 25 kHz (96.25 % at y 595 stands on the grid line).
    const auto curve = modulationCurve({100, 100, 80, 50, 20, 10, 0, 0});
    EXPECT_EQ(std::lround(graph.yOf(curve[25])), 595);
    // k 24 is probed because the curve's point at 25 lands on a grid line, where the grid colour
    // is drawn.
    EXPECT_EQ(at(graph.xOf(24), graph.yOf(curve[24])), ModulationGraph::CurveColour);
    // The grid is drawn over the fill: the 60 % line at 50 kHz.
    EXPECT_EQ(at(graph.xOf(50) - 40, graph.yOf(60)), ModulationGraph::GridColour);
}

TEST_F(ModulationGraphTest, TheTopStripsTitleStaysAsDrawnOnceThroughRebuilds) {
    ModulationGraph graph(picture);
    graph.GraphClean();
    const auto title = std::find_if(picture.texts().begin(), picture.texts().end(),
                                    [](const auto& t) { return t.text == "%Mod"; });
    ASSERT_NE(title, picture.texts().end());
    // Five rebuilds must leave the title's pixels, with a 2-pixel margin, as drawn and keep a
    // single "%Mod" in the texts, so a rebuild never draws the title again.
    const QRect place = title->pixels.adjusted(-2, -2, 2, 2);
    const QImage once = picture.image().copy(place);
    for (int i = 0; i < 5; ++i)
        graph.RebuildCurve({100, 100, 80, 50, 20, 10, 0, 0});
    EXPECT_TRUE(picture.image().copy(place) == once) << "drawn over itself";
    EXPECT_EQ(std::count_if(picture.texts().begin(), picture.texts().end(),
                            [](const auto& t) { return t.text == "%Mod"; }),
              1);
}

TEST_F(ModulationGraphTest, SampleCountGoesInTheTopStrip) {
    ModulationGraph graph(picture);
    graph.GraficoMuestras(40000);
    ASSERT_FALSE(picture.texts().empty());
    // The count is the last text added, placed at (5500, 20) in the top strip.
    EXPECT_EQ(picture.texts().back().text, "40000");
    EXPECT_EQ(picture.texts().back().at, QPointF(5500, 20));
}

} // namespace
