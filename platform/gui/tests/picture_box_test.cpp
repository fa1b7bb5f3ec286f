// The picture box as the plotter and the print pages draw on it.
#include "platform/gui/fonts.h"
#include "platform/gui/picture_box.h"

#include <QFontInfo>

#include <gtest/gtest.h>

using namespace platform::gui;

namespace {

// Counts the pixels of one colour in an inclusive area. Points outside the image are skipped, so
// the area may overhang the image.
int countPixels(const QImage& image, QRect area, QColor color) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.rect().contains(x, y) && image.pixelColor(x, y) == color;
    return n;
}

} // namespace

TEST(PictureBox, SizesInTwipsOrTheCallersUnitAndDrawsBeforeItIsShown) {
    // With the third argument 2, a 104 × 64 widget gets a 100 × 60 image, 4 pixels less each way.
    PictureBox box(nullptr, "Picture1", 2);
    box.setGeometry(0, 0, 104, 64);
    EXPECT_EQ(box.objectName(), "Picture1");
    // Outer size uses the whole widget at 15 units per pixel: 104 × 15 = 1560 and 64 × 15 = 960.
    // Scale size uses the image: 100 × 15 = 1500 and 60 × 15 = 900.
    EXPECT_DOUBLE_EQ(box.outerWidth(), 1560);
    EXPECT_DOUBLE_EQ(box.outerHeight(), 960);
    EXPECT_DOUBLE_EQ(box.scaleWidth(), 1500);
    EXPECT_DOUBLE_EQ(box.scaleHeight(), 900);
    EXPECT_EQ(box.image().size(), QSize(100, 60));

    // At one unit per pixel the scale width equals the image width, 100. Setting 0 leaves the
    // value reading 1.
    box.setUnitsPerPixel(1);
    EXPECT_DOUBLE_EQ(box.scaleWidth(), 100);
    box.setUnitsPerPixel(0);
    EXPECT_DOUBLE_EQ(box.unitsPerPixel(), 1);

    box.setBackColor(Qt::blue);
    box.clear();
    // Resizing grows the image to 120 × 60. Its new far corner, (119, 59), takes the back colour
    // set before.
    box.resize(124, 64);
    EXPECT_EQ(box.image().size(), QSize(120, 60));
    EXPECT_EQ(box.image().pixelColor(119, 59), QColor(Qt::blue));
}

TEST(PictureBox, FilledBoxIncludesBothCornersAndAStrokeIsOneLineWide) {
    PictureBox box(nullptr, "Picture1");
    box.resize(40, 40);
    box.setBackColor(Qt::black);
    box.clear();
    box.setForeColor(Qt::red);

    // At 15 units per pixel, (30, 45)–(75, 90) maps to pixels (2, 3)–(5, 6). Both corners are
    // included, giving 4 × 4 = 16 red pixels.
    box.fillBox({30, 45}, {75, 90}); // pixels (2,3)-(5,6)
    EXPECT_EQ(countPixels(box.image(), box.image().rect(), Qt::red), 16);
    EXPECT_EQ(box.image().pixelColor(2, 3), QColor(Qt::red));
    EXPECT_EQ(box.image().pixelColor(5, 6), QColor(Qt::red));
    EXPECT_EQ(box.image().pixelColor(6, 6), QColor(Qt::black));

    box.clear();
    // The corners may come in either order. A shared x gives a one-pixel column from row 10 to row
    // 20, which is 11 pixels.
    box.fillBox({150, 300}, {150, 150}); // x shared: pixels (10,10)-(10,20)
    EXPECT_EQ(countPixels(box.image(), box.image().rect(), Qt::red), 11);
    EXPECT_EQ(countPixels(box.image(), QRect(10, 10, 1, 11), Qt::red), 11);

    box.clear();
    box.setLineWidth(3);
    box.fillBox({150, 150}, {150, 300}); // the box's edge is drawn 3 pixels wide
    // The 3-wide edge adds a pixel on every side of that column: columns 9–11 and rows 9–21, so 3
    // × 13 = 39.
    EXPECT_EQ(countPixels(box.image(), QRect(9, 9, 3, 13), Qt::red), 39);
    EXPECT_EQ(countPixels(box.image(), box.image().rect(), Qt::red), 39);
}

TEST(PictureBox, DrawsLinesInTheForeColourAndLineWidth) {
    PictureBox box(nullptr, "Picture1");
    box.setUnitsPerPixel(1);
    box.resize(30, 30);
    box.setBackColor(Qt::white);
    box.clear();
    box.setForeColor(Qt::green);
    box.drawLine({2, 5}, {20, 5}); // the end point is left out
    // The line covers columns 2–19 on row 5, which is 18 pixels. Column 20 stays white.
    EXPECT_EQ(countPixels(box.image(), QRect(2, 5, 18, 1), Qt::green), 18);
    EXPECT_EQ(countPixels(box.image(), box.image().rect(), Qt::green), 18);

    box.clear();
    box.setLineWidth(3);
    box.drawLine({10, 2}, {10, 20});
    // The 3-wide vertical line covers columns 9–11 over rows 2–19, so 3 × 18 = 54.
    EXPECT_EQ(countPixels(box.image(), QRect(9, 2, 3, 18), Qt::green), 54);
    EXPECT_EQ(countPixels(box.image(), QRect(0, 0, 9, 30), Qt::green), 0);
}

TEST(PictureBox, ListsTheTextsItWroteUntilTheyArePaintedOver) {
    PictureBox box(nullptr, "Picture1");
    box.resize(200, 100);
    box.setBackColor(Qt::white);
    box.clear();
    box.setForeColor(Qt::red);
    box.setFontName("MS Serif");
    box.setFontSize(7);
    box.setFontBold(true);
    box.print({150, 300}, "MHz");
    box.setForeColor(Qt::blue);
    box.setFontBold(false);
    box.print({1500, 300}, "dB");

    ASSERT_EQ(box.texts().size(), 2u);
    const PictureText& mhz = box.texts()[0];
    EXPECT_EQ(mhz.text, "MHz");
    EXPECT_EQ(mhz.at, QPointF(150, 300));
    EXPECT_EQ(mhz.color, QColor(Qt::red));
    EXPECT_EQ(mhz.fontName, "MS Serif");
    EXPECT_DOUBLE_EQ(mhz.fontSize, 7);
    EXPECT_TRUE(mhz.bold);
    // The text placed at (150, 300) units starts at pixel (150 / 15, 300 / 15) = (10, 20).
    EXPECT_EQ(mhz.pixels.topLeft(), QPoint(10, 20));
    EXPECT_GT(countPixels(box.image(), mhz.pixels, Qt::red), 5);
    EXPECT_FALSE(box.texts()[1].bold);

    // A box over part of a text keeps it listed; one over all of it does not.
    box.setForeColor(Qt::white);
    // A box reaching 400 units, about pixel 26, covers only part of the MHz text. A box reaching
    // 1400 units, about pixel 93, covers all of it but does not reach dB at pixel 100.
    box.fillBox({0, 0}, {400, 400});
    EXPECT_EQ(box.texts().size(), 2u);
    box.fillBox({0, 0}, {1400, 1400});
    ASSERT_EQ(box.texts().size(), 1u);
    EXPECT_EQ(box.texts()[0].text, "dB");
    EXPECT_EQ(countPixels(box.image(), mhz.pixels, Qt::red), 0);
    box.clear();
    EXPECT_TRUE(box.texts().empty());
}

TEST(Fonts, DesignNamesMapToInstalledFamilies) {
    const struct {
        const char* design;
        const char* installed;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"times new roman", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"},
                 {"Verdana", "DejaVu Sans"},
                 {"MS Sans Serif", "DejaVu Sans"},
                 {"MS Serif", "DejaVu Serif"},
                 {"DejaVu Sans Mono", "DejaVu Sans Mono"}};
    // Design names match regardless of letter case. A family that is already installed maps to
    // itself.
    for (const auto& c : cases)
        EXPECT_EQ(installedFamily(c.design), c.installed) << c.design;

    const QFont font = designFont("MS Sans Serif", 8.25, true);
    // QFontInfo reports the family the font really resolved to, not just the name it was given.
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25);
    EXPECT_TRUE(font.bold());
}
