#pragma once
// The modulation-bandwidth graph: percent modulation (0 to 100) against the
// offset above the carrier (0 to 150 kHz), drawn in twips on a picture box,
// and the conversions behind it.
#include <QColor>

#include <array>
#include <cstdint>

namespace platform::gui {
class PictureBox;
}

// Percent modulation of an attenuation below the carrier in dB. An
// attenuation is taken to the nearest whole dB (halves to even) first, so
// fractional levels find their row; at or below 0 dB 100, above 30 dB 0.
float modulationTable(double attenuation);

// The held percents (index i for i x 25 kHz; 0 stands for 100 and 7 for 0)
// as the smoothed curve: the value at each kHz from 0 to 150, before the
// drawing's limit of 99. Single precision, as the graph computes it.
std::array<float, 151> modulationCurve(const std::array<float, 8>& held);

class ModulationGraph {
public:
    static constexpr int RangeKHz = 150;
    static inline const QColor CurveColour{0, 0, 255};
    static inline const QColor InBandColour{192, 255, 192};
    static inline const QColor OutBandColour{255, 255, 16};
    static inline const QColor GridColour{128, 128, 128};

    // Scales from the picture's size in twips.
    explicit ModulationGraph(platform::gui::PictureBox& picture);

    void GraphClean();
    void GraphRepaint();
    void GraficoMuestras(std::int32_t count);
    void GraphLine(std::int16_t offsetKHz, float percent);
    // Redraws the whole graph from the held percents (0 and 7 as given).
    void RebuildCurve(const std::array<float, 8>& held);

    int unitsPerPercent() const { return unitsPerPercent_; }
    float unitsPerKHz() const { return unitsPerKHz_; }
    int halfStep() const { return halfStep_; }
    int labelRowY() const { return labelRowY_; }
    // Where a percent and an offset lie, in twips of the picture.
    double yOf(double percent) const { return 400 + (100 - percent) * unitsPerPercent_; }
    double xOf(double kHz) const { return 400 + kHz * unitsPerKHz_; }

private:
    platform::gui::PictureBox& picture_;
    double width_;
    double height_;
    int unitsPerPercent_;
    float unitsPerKHz_;
    int halfStep_;
    int labelRowY_;
    std::int16_t prevPointX_ = 400;
    std::int16_t prevPointY_ = 0;
};
