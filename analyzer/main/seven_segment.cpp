// Seven-segment digits: segments, colours, cells and the digits of a value.
#include "analyzer/main/seven_segment.h"

#include <QString>

#include <cmath>
#include <cstdint>

namespace seven_segment {
namespace {

// Lit segments of each digit, bit n for segment n (a = bit 0).
constexpr std::array<std::uint8_t, 10> Lit = {
    0b0111111, // 0: a b c d e f
    0b0000110, // 1: b c
    0b1011011, // 2: a b d e g
    0b1001111, // 3: a b c d g
    0b1100110, // 4: b c f g
    0b1101101, // 5: a c d f g
    0b1111101, // 6: a c d e f g
    0b0100111, // 7: a b c f
    0b1111111, // 8: all
    0b1101111, // 9: a b c d f g
};

// The first cell of a panel in design twips, segments a to g.
constexpr std::array<std::array<int, 4>, SegmentCount> LargeCell = {{
    {115, 70, 215, 70},
    {250, 85, 250, 205},
    {250, 265, 250, 405},
    {115, 420, 215, 420},
    {90, 265, 90, 405},
    {90, 85, 90, 205},
    {135, 240, 215, 240},
}};
constexpr std::array<std::array<int, 4>, SegmentCount> SmallCell = {{
    {150, 120, 210, 120},
    {240, 135, 240, 195},
    {240, 255, 240, 315},
    {150, 345, 210, 345},
    {120, 255, 120, 315},
    {120, 135, 120, 195},
    {165, 225, 205, 225},
}};

} // namespace

bool lit(int digit, Segment segment) {
    return digit >= 0 && digit <= 9 && (Lit[digit] >> segment & 1);
}

std::optional<int> exactDigit(double value) {
    for (int d = 0; d <= 9; ++d)
        if (value == d)
            return d;
    return std::nullopt;
}

std::array<QLineF, SegmentCount> cellLines(CellSize size, QPointF offset, double scale) {
    const auto& cell = size == CellSize::Large ? LargeCell : SmallCell;
    std::array<QLineF, SegmentCount> lines;
    for (int s = 0; s < SegmentCount; ++s) {
        const auto& c = cell[s];
        lines[s] = QLineF(QPointF(c[0], c[1]) * scale + offset, QPointF(c[2], c[3]) * scale + offset);
    }
    return lines;
}

TwoDigits splitTwoDigits(int n) {
    const int tens = n / 10;
    return {tens, n - 10 * tens};
}

ThreeDigits splitThreeDigits(double m) {
    ThreeDigits out;
    if (std::isnan(m) || m < 0)
        m = 0;
    if (!std::isfinite(m))
        return out;
    const QString digits = QString::number(std::floor(m), 'f', 0);
    const qsizetype used = std::min<qsizetype>(digits.size(), 3);
    for (qsizetype i = 0; i < used; ++i)
        out[3 - used + i] = digits[i].digitValue();
    return out;
}

} // namespace seven_segment
