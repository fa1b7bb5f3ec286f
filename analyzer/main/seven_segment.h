#pragma once
// Seven-segment digits: the segment table, the colours, the geometry of a
// digit cell and the ways callers split a value into digits.
#include <QColor>
#include <QLineF>
#include <QPointF>

#include <array>
#include <optional>

namespace seven_segment {

// a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
enum Segment { A, B, C, D, E, F, G };
inline constexpr int SegmentCount = 7;

// Whether a segment is lit for a digit 0 to 9.
bool lit(int digit, Segment segment);

// The digit a value stands for: only the integers 0 to 9 are digits.
std::optional<int> exactDigit(double value);

namespace colors {
inline const QColor Dark{32, 28, 29};
inline const QColor Red{253, 23, 35};
inline const QColor Green{0, 255, 0};
inline const QColor LightRed{255, 47, 47};
inline const QColor Black{0, 0, 0};
} // namespace colors

enum class CellSize { Large, Small };

// Width of the lines of every segment and mark.
inline constexpr int LineWidthPixels = 3;
// How far the next digit of a panel stands to the right, in twips.
inline constexpr int LargePitch = 240;
inline constexpr int SmallPitch = 195;

// The seven segments (a to g) of a cell in twips of its panel: the design
// cell scaled about the panel's origin, then moved by an offset.
std::array<QLineF, SegmentCount> cellLines(CellSize size, QPointF offset = {}, double scale = 1.0);

// Two-digit split of n (0 to 99): tens for the odd position, units for the
// even one; a leading zero stays a 0. Outside 0 to 99 the parts are no
// digits and a renderer draws nothing for them.
struct TwoDigits {
    int tens;
    int units;
};
TwoDigits splitTwoDigits(int n);

// Three-digit split of m (0 or more, negatives count as 0): the digits of its
// integer part for positions 1 to 3, right-aligned below 100; from 1000 on
// only the leading three. A position that gets no digit is empty (all
// three for an infinite m).
using ThreeDigits = std::array<std::optional<int>, 3>;
ThreeDigits splitThreeDigits(double m);

} // namespace seven_segment
