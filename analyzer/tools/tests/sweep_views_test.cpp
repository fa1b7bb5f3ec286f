// The level-probability and spectral zoom views drawn on their pictures at the design size.
#include "analyzer/tools/probability_view.h"
#include "analyzer/tools/session_store.h"
#include "analyzer/tools/zoom_view.h"
#include "platform/gui/picture_box.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

using platform::gui::PictureBox;
using platform::testing::TempDir;

// Black is the background that undrawn cells and the zoom's margins keep; Trace is the bar colour
// that barAt looks for.
const QColor Black(0, 0, 0);
const QColor Trace(0, 192, 0);

// The probability picture at its design size, 24720 x 5660 twips, in
// pixels: 2 pixels a column from 18, 4 a row from 24 (4.5 halves to even).
class ProbabilityView : public ::testing::Test {
protected:
    ProbabilityView() {
        picture.setUnitsPerPixel(1);
        // With one unit per pixel, pixel coordinates equal picture units, which is what cell()
        // relies on.
        picture.resize(1648, 377);
        store.BuildPalette();
        store.CurrentSessionName = "S.3Ds";
    }
    QColor cell(int point, int row) const {
        // Row 69 is drawn at the top. For example, point 0, row 0 gives x = 18 + 2·1 = 20 and y =
        // 24 + 4·69 + 1 = 301.
        return picture.image().pixelColor(18 + 2 * (point + 1), 24 + 4 * (69 - row) + 1);
    }
    // Draws an empty store onto a picture of the same size, giving the reference image that holds
    // only the grid.
    QImage gridOnly() {
        SpectralDensity empty;
        PictureBox grid(nullptr, "grid");
        grid.setUnitsPerPixel(1);
        grid.resize(picture.size());
        ShowSpectrum_3D(grid, empty);
        return grid.image();
    }

    PictureBox picture{nullptr, "Picture3d"};
    SpectralDensity store;
};

// The colour follows the count divided by Acquisitions: 10 of 10 gives red and 1 of 10 gives (0,
// 240, 255). The neighbouring cells, which have no count, stay black.
TEST_F(ProbabilityView, CellsTakeTheColourOfTheirShare) {
    store.MeasurementHeader.Acquisitions = 10;
    store.DensityTable.at(0, 0) = 10;
    store.DensityTable.at(400, 35) = 1;
    store.DensityTable.at(799, 69) = 3;
    ShowSpectrum_3D(picture, store);
    EXPECT_EQ(cell(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(cell(400, 35), QColor(0, 240, 255));
    EXPECT_EQ(cell(799, 69), QColor(255, 0, 0)); // 1584: limited to red
    EXPECT_EQ(cell(1, 0), Black);
    EXPECT_EQ(cell(400, 34), Black);
    EXPECT_EQ(cell(400, 36), Black);
}

TEST_F(ProbabilityView, RareAndUnshownCellsLeaveTheGrid) {
    store.MeasurementHeader.Acquisitions = 6000;
    store.DensityTable.at(100, 10) = 1;    // 0.88
    store.DensityTable.at(800, 10) = 6000; // 108.000 MHz
    store.DensityTable.at(10, 70) = 6000;  // 100 dBuV
    ShowSpectrum_3D(picture, store);
    EXPECT_EQ(picture.image(), gridOnly());
}

// A table with counts draws only the grid while Acquisitions is zero or the session name is empty;
// restoring the name alone brings the cell back.
TEST_F(ProbabilityView, NoSessionOrNoSweepsDrawsTheGridOnly) {
    store.DensityTable.at(5, 5) = 4;
    store.MeasurementHeader.Acquisitions = 0;
    ShowSpectrum_3D(picture, store);
    EXPECT_EQ(picture.image(), gridOnly());
    store.MeasurementHeader.Acquisitions = 4;
    store.CurrentSessionName.clear();
    ShowSpectrum_3D(picture, store);
    EXPECT_EQ(picture.image(), gridOnly());
    store.CurrentSessionName = "S.3Ds";
    ShowSpectrum_3D(picture, store);
    EXPECT_NE(picture.image(), gridOnly());
}

// The zoom picture at its design size, 30405 x 5660 twips: 38 twips a
// column from 300 (bars start 10 twips in), 66 a row from 400. Columns from
// 793 on lie past the picture's right edge.
class ZoomView : public ::testing::Test {
protected:
    ZoomView() { picture.resize(2027, 377); }
    // Whether the bar of a column reaches up to the middle of a row.
    bool barAt(int column, double row) const {
        // Samples 14 twips into the bar, which starts 10 twips into its 38-twip column. For
        // example, column 1 at row 69.5 is at (324, 4987) twips.
        const QPointF at((column - 1) * 38.0 + 310 + 14, 400 + row * 66);
        return picture.image().pixelColor(picture.toPixels(at)) == Trace;
    }
    std::string folder() const { return dir.path() + "/Logs/"; }
    void writeSpectrum(const std::string& name, const std::string& text) {
        std::filesystem::create_directory(folder());
        dir.write("Logs/" + name, text);
    }

    TempDir dir;
    PictureBox picture{nullptr, "PictureZoom"};
    // A fixed seed keeps the synthetic band's noise identical from run to run, so the bar checks
    // are repeatable.
    std::mt19937 gen{11};
    std::uniform_real_distribution<double> uniform{0.0, 1.0};
    std::function<double()> random = [this] { return uniform(gen); };
};

// Columns 5, 105, 405 and 705 rise above row 20.5, while the columns between them reach only the
// bottom row. An empty file name also falls back to the synthetic band.
TEST_F(ZoomView, WithoutAFileTheSyntheticBandPeaksEveryHundredColumns) {
    EXPECT_EQ(ShowSpectrum_SpectralZoom(picture, folder(), "None.spc", random), ZoomDrawn::Synthetic);
    for (int column : {5, 105, 405, 705}) {
        EXPECT_TRUE(barAt(column, 20.5)) << column;
        EXPECT_TRUE(barAt(column, 64.5)) << column;
    }
    for (int column : {1, 50, 111, 499, 790}) {
        EXPECT_FALSE(barAt(column, 20.5)) << column;
        EXPECT_TRUE(barAt(column, 69.5)) << column;
    }
    EXPECT_EQ(ShowSpectrum_SpectralZoom(picture, folder(), "", random), ZoomDrawn::Synthetic);
}

TEST_F(ZoomView, StoredSweepIsDrawnWhereItWasMeasured) {
    // The levels follow the three header lines: 31 goes to column 401, the 79 lines of 80 go to
    // columns 402..480, and 100 goes to column 481.
    std::string text = "480\r\n 25\r\n97.975\r\n31\r\n";
    for (int i = 1; i < 80; ++i)
        text += "80\r\n";
    text += "100\r\n\r\n";
    writeSpectrum("Part.spc", text);
    // The file was written as "Part.spc" but is asked for as "part.SPC", so the lookup must ignore
    // case.
    EXPECT_EQ(ShowSpectrum_SpectralZoom(picture, folder(), "part.SPC", random), ZoomDrawn::Stored);
    EXPECT_FALSE(barAt(400, 69.5));
    EXPECT_TRUE(barAt(401, 69.5)) << "level 31 fills only the bottom row";
    EXPECT_FALSE(barAt(401, 68.5));
    EXPECT_TRUE(barAt(402, 20.5));
    EXPECT_FALSE(barAt(402, 19.5));
    EXPECT_TRUE(barAt(481, 0.5)) << "level 100 reaches the top";
    EXPECT_FALSE(barAt(482, 69.5));
}

// The lowest level label, " 20", stood below the plot where the picture's
// bottom edge cut it in half.
TEST_F(ZoomView, NoLevelLabelIsCutByThePicturesEdge) {
    ShowSpectrum_SpectralZoom(picture, folder(), "", random);
    // Level labels are the texts placed at x = 0; each must lie wholly inside the image and run
    // from 100 down to 30.
    const QRect whole = picture.image().rect();
    std::vector<QString> levels;
    for (const platform::gui::PictureText& text : picture.texts()) {
        if (text.at.x() == 0) {
            levels.push_back(text.text);
            EXPECT_TRUE(whole.contains(text.pixels)) << text.text.toStdString();
        }
    }
    EXPECT_EQ(levels, (std::vector<QString>{"100", " 90", " 80", " 70", " 60", " 50", " 40", " 30"}));
    // Left of the axis, from below the MHz labels to the bottom: nothing.
    int labelsEnd = 0;
    // The bottom of the " 88.0" label marks where the MHz labels end; below it, left of the axis
    // at 300 twips, every pixel must stay black.
    for (const platform::gui::PictureText& text : picture.texts())
        if (text.text == " 88.0")
            labelsEnd = text.pixels.bottom();
    ASSERT_GT(labelsEnd, 0);
    const int axis = picture.toPixels({300, 0}).x();
    for (int y = labelsEnd + 1; y < whole.height(); ++y)
        for (int x = 0; x < axis; ++x)
            ASSERT_EQ(picture.image().pixelColor(x, y), Black) << x << ", " << y;
}

TEST_F(ZoomView, AFileThatCannotBeReadLeavesThePicture) {
    ShowSpectrum_SpectralZoom(picture, folder(), "", random);
    const QImage before = picture.image();
    // A non-numeric third line and a directory named like a spectrum both return Unchanged and
    // leave the earlier image exactly as it was.
    writeSpectrum("Bad.spc", "800\r\n 25\r\nnot a number\r\n45\r\n");
    EXPECT_EQ(ShowSpectrum_SpectralZoom(picture, folder(), "Bad.spc", random), ZoomDrawn::Unchanged);
    std::filesystem::create_directory(folder() + "Dir.spc");
    EXPECT_EQ(ShowSpectrum_SpectralZoom(picture, folder(), "Dir.spc", random), ZoomDrawn::Unchanged);
    EXPECT_EQ(picture.image(), before);

    // The start value 87.975 places the first level in column 1; the two 80s fill columns 1 and 2,
    // and the "x" stops drawing while still reporting Stored.
    writeSpectrum("Cut.spc", "800\r\n 25\r\n87.975\r\n80\r\n80\r\nx\r\n80\r\n");
    EXPECT_EQ(ShowSpectrum_SpectralZoom(picture, folder(), "Cut.spc", random), ZoomDrawn::Stored);
    EXPECT_TRUE(barAt(2, 20.5));
    EXPECT_FALSE(barAt(3, 69.5)) << "drawing ends at the line that is no number";
}

} // namespace
