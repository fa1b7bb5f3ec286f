#pragma once
// Dialog templates are designed in dialog units: a quarter of the font's
// average character width across, an eighth of its height down. Each
// template value is converted on its own, rounded to the nearest pixel.
#include <QRect>
#include <QSize>

namespace platform::gui {

struct DialogBaseUnits {
    int x; // pixels of four horizontal units
    int y; // pixels of eight vertical units
};

// Fixed base units of the templates' fonts at 8 points.
inline constexpr DialogBaseUnits MsSansSerif8Units{6, 13};
inline constexpr DialogBaseUnits CourierNew8Units{7, 13};

// value * numerator / denominator, nearest, halves away from zero.
constexpr int mulDivRound(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

constexpr int dialogUnitsToPixelsX(int units, DialogBaseUnits base) {
    return mulDivRound(units, base.x, 4);
}
constexpr int dialogUnitsToPixelsY(int units, DialogBaseUnits base) {
    return mulDivRound(units, base.y, 8);
}

// A template rectangle (x, y, width, height in dialog units) in pixels.
inline QRect dialogRect(int x, int y, int width, int height, DialogBaseUnits base) {
    return {dialogUnitsToPixelsX(x, base), dialogUnitsToPixelsY(y, base), dialogUnitsToPixelsX(width, base),
            dialogUnitsToPixelsY(height, base)};
}

// A template's size (width, height in dialog units) in pixels.
inline QSize dialogSize(int width, int height, DialogBaseUnits base) {
    return {dialogUnitsToPixelsX(width, base), dialogUnitsToPixelsY(height, base)};
}

} // namespace platform::gui
