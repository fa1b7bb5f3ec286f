#pragma once
// Positions and sizes of the forms are designed in twips; the screen works
// in pixels at 15 twips a pixel (96 dpi). A value in twips is named `twips`
// or has Twips in its name (`sizeTwips`, `twipsTop`); one in pixels is named
// `pixels` or ends in Pixels (`widthPixels`).
#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform::gui {

inline constexpr int TwipsPerPixel = 15;

// Nearest pixel, halves away from zero.
constexpr int twipsToPixels(int twips) {
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

inline QPoint twipsPoint(int x, int y) {
    return {twipsToPixels(x), twipsToPixels(y)};
}

inline QSize twipsSize(int width, int height) {
    return {twipsToPixels(width), twipsToPixels(height)};
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return {twipsPoint(left, top), twipsSize(width, height)};
}

inline QRect twipsRect(const QRect& twips) {
    return twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
}

} // namespace platform::gui
