// The spectrum analyzer's viewport: the width buttons' steps and each picture's scrolling.
#include "analyzer/tools/zoom_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomGeometry, WidthButtonsStepByHalfWithinTheirLimits) {
    int w = ZoomPictureWidth;
    // Lower steps the width down twice, from ZoomPictureWidth to 20270 and then to 13513; after
    // that, Lower leaves the width unchanged.
    w = widthAfterLower(w);
    EXPECT_EQ(w, 20270);
    w = widthAfterLower(w);
    EXPECT_EQ(w, 13513);
    EXPECT_EQ(widthAfterLower(w), 13513);
    // A width of 15000 is also left as it is by Lower.
    EXPECT_EQ(widthAfterLower(15000), 15000);
    EXPECT_EQ(widthAfterHigher(13513), 20270);
    // Higher grows 19999 by half to 29999, but leaves 20000 and 30405 unchanged.
    EXPECT_EQ(widthAfterHigher(19999), 29999);
    EXPECT_EQ(widthAfterHigher(20000), 20000);
    EXPECT_EQ(widthAfterHigher(30405), 30405);
}

TEST(ZoomGeometry, EachPictureTravelsItsOwnOverhang) {
    struct Case {
        int zoomWidth;
        int value;
        int zoomLeft;
        int probabilityLeft;
    };
    // Value 0 keeps both pictures at home, x = 120. Value 15 moves each picture about half as far
    // as value 30. The two pictures travel different distances because each overhangs the viewport
    // by its own width.
    const Case cases[] = {
        {ZoomPictureWidth, 0, 120, 120},
        {ZoomPictureWidth, 30, -16514, -10275},
        {ZoomPictureWidth, 15, -8197, -5078},
        {20270, 30, -6030, -10275}, // after Lower the probability picture still reaches its end
        {13513, 30, 120, -10275},   // narrower than the viewport: it stays home
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zoomPictureLeft(c.zoomWidth, ViewportWidth, ScrollMaximum, c.value), c.zoomLeft)
            << c.zoomWidth << " at " << c.value;
        EXPECT_EQ(probabilityPictureLeft(ProbabilityPictureWidth, ViewportWidth, ScrollMaximum, c.value),
                  c.probabilityLeft)
            << c.value;
    }
    // With a scroll maximum of 1 or 0, both pictures stay at 120.
    EXPECT_EQ(zoomPictureLeft(ZoomPictureWidth, ViewportWidth, 1, 1), 120);
    EXPECT_EQ(probabilityPictureLeft(ProbabilityPictureWidth, ViewportWidth, 0, 1), 120);
}

} // namespace
