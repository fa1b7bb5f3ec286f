// The spectrum analyzer's viewport: sizes, width buttons and scrolling.
#include "analyzer/tools/zoom_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

int leftAfter(int width, int viewportWidth, int steps, int value) {
    if (steps <= 0)
        return ViewPictureHome;
    const double travel = std::max(0, width - viewportWidth);
    return static_cast<int>(std::lround(ViewPictureHome - travel / steps * value));
}

} // namespace

int widthAfterHigher(int width) {
    return width < 20000 ? static_cast<int>(std::lround(width * 1.5)) : width;
}

int widthAfterLower(int width) {
    return width > 15000 ? static_cast<int>(std::lround(width / 1.5)) : width;
}

// The zoom picture's steps are one fewer than the bar's, so at the end it
// runs a little past its overhang; kept as the view always scrolled.
int zoomPictureLeft(int zoomWidth, int viewportWidth, int maximum, int value) {
    return leftAfter(zoomWidth, viewportWidth, maximum - 1, value);
}

int probabilityPictureLeft(int pictureWidth, int viewportWidth, int maximum, int value) {
    return leftAfter(pictureWidth, viewportWidth, maximum, value);
}
