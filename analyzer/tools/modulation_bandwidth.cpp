// The modulation-bandwidth graph and its conversions.
#include "analyzer/tools/modulation_bandwidth.h"

#include "analyzer/main/graph_plotter.h"
#include "platform/gui/picture_box.h"

#include <cmath>

using platform::gui::PictureBox;

float modulationTable(double attenuation) {
    static constexpr float WholeDb[] = {100, 90, 80, 70, 63, 56, 50, 45, 40, 35, 32,
                                        28,  25, 22, 20, 18, 16, 14, 13, 11, 10};
    const int a = roundHalfEven(std::max(attenuation, 0.0));
    if (a <= 20)
        return WholeDb[a];
    if (a <= 25)
        return 7;
    if (a <= 30)
        return 4;
    return 0;
}

std::array<float, 151> modulationCurve(const std::array<float, 8>& held) {
    float slope[7];
    float intercept[7];
    for (int i = 0; i < 7; ++i) {
        slope[i] = (held[i + 1] - held[i]) / 25.0f;
        intercept[i] = held[i] - 25.0f * i * slope[i];
    }
    std::array<float, 151> curve{};
    curve[0] = 100;
    for (int k = 1; k <= 150; ++k) {
        // Around each measured offset 25 m (m = 1 to 5) the curve passes from
        // segment m - 1 to segment m over the 20 kHz from 25 m - 9 on, then
        // follows segment m; the last blend stops half way, at 150 kHz.
        int a = 0;
        float t = 0;
        if (k > 15) {
            const int m = (k - 16) / 25 + 1;
            a = m - 1;
            t = std::min((k - (25 * m - 10)) * 0.05f, 1.0f);
        }
        const int b = a + 1;
        int q = slope[a] < 0 ? 1 : -1;
        if (std::fabs(slope[a]) < 0.1f && std::fabs(slope[b]) < 0.1f)
            q = 0;
        curve[k] = (1 - t) * (slope[a] * k + intercept[a]) + t * (slope[b] * k + intercept[b]) +
                   15.0f * q * t * (1 - t);
    }
    return curve;
}

ModulationGraph::ModulationGraph(PictureBox& picture)
    : picture_(picture), width_(picture.scaleWidth()), height_(picture.scaleHeight()),
      unitsPerPercent_(roundHalfEven((height_ - 900) / 100)),
      unitsPerKHz_(static_cast<float>((width_ - 400) / RangeKHz)), halfStep_(roundHalfEven(unitsPerKHz_ / 2)),
      labelRowY_((unitsPerPercent_ + 5) * 100) {
    // 7 points: the "150" label ends at the picture's right edge, the
    // bold axis title at its bottom, and the sample count 760 twips after
    // "Samples: "; the design size would clip the first two and run the
    // last two together.
    picture_.setFontName("MS Sans Serif");
    picture_.setFontSize(7);
}

void ModulationGraph::GraphClean() {
    picture_.setLineWidth(1);
    picture_.setForeColor(Qt::white);
    picture_.fillBox({0, 300}, {width_, height_});
    picture_.setForeColor(Qt::black);
    for (int v = 0; v <= 100; v += 20)
        picture_.print({40, 300.0 + v * unitsPerPercent_}, QString::number(100 - v));
    for (int v = 0; v <= 150; v += 25) {
        const double x = v == 150 ? 130 + 150 * unitsPerKHz_ : 320 + v * unitsPerKHz_;
        picture_.print({x, double(labelRowY_)}, v == 0 ? " 0" : QString::number(v));
    }
    picture_.setFontBold(true);
    picture_.print({9200, height_ - 180}, "BW=+/-Khz");
    // The top strip is not cleaned: written again over itself, the title's
    // edges would darken at every rebuild, so its own place is cleaned first.
    const QString modTitle = QStringLiteral("%Mod");
    const QPointF titleAt(40, 60);
    const QSizeF title = picture_.textSize(modTitle);
    const double pixel = picture_.unitsPerPixel();
    picture_.setForeColor(Qt::white);
    picture_.fillBox(titleAt, titleAt + QPointF(title.width() - pixel, title.height() - pixel));
    picture_.setForeColor(Qt::black);
    picture_.print(titleAt, modTitle);
    picture_.setFontBold(false);
    picture_.setForeColor(CurveColour);
}

void ModulationGraph::GraphRepaint() {
    picture_.setForeColor(GridColour);
    for (int i = 0; i <= 10; ++i) {
        const double y = i < 10 ? 400 + 10 * i * unitsPerPercent_ : 430 + 100 * unitsPerPercent_;
        picture_.setLineWidth(i % 2 == 0 ? 2 : 1);
        picture_.drawLine({340, y}, {width_, y});
    }
    picture_.setLineWidth(1);
    for (int j = 0; j <= 150; j += 25) {
        const double x = j == 150 ? 390 + 150 * unitsPerKHz_ : 400 + j * unitsPerKHz_;
        picture_.drawLine({x, double(labelRowY_ - 70)}, {x, 400});
    }
}

void ModulationGraph::GraficoMuestras(std::int32_t count) {
    picture_.setForeColor(Qt::white);
    picture_.fillBox({5500, 300}, {6100, 0});
    picture_.setForeColor(Qt::black);
    picture_.print({5500, 20}, QString::number(count));
}

void ModulationGraph::GraphLine(std::int16_t offsetKHz, float percent) {
    if (percent > 99)
        percent = 99;
    const float y = 400 + (100 - percent) * unitsPerPercent_;
    if (offsetKHz == 0) {
        prevPointX_ = 400;
        prevPointY_ = static_cast<std::int16_t>(roundHalfEven(y));
        return;
    }
    const float x = 400 + offsetKHz * unitsPerKHz_;
    const double bottom = height_ - 500;
    picture_.setLineWidth(1);
    picture_.setForeColor(offsetKHz <= 75 ? InBandColour : OutBandColour);
    picture_.fillBox({double(prevPointX_), double(prevPointY_)}, {x - halfStep_, bottom});
    picture_.fillBox({x - halfStep_, y}, {x, bottom});
    picture_.setLineWidth(2);
    picture_.setForeColor(CurveColour);
    picture_.drawLine({double(prevPointX_), double(prevPointY_)}, {x, y});
    prevPointX_ = static_cast<std::int16_t>(roundHalfEven(x));
    prevPointY_ = static_cast<std::int16_t>(roundHalfEven(y));
}

void ModulationGraph::RebuildCurve(const std::array<float, 8>& held) {
    const auto curve = modulationCurve(held);
    GraphClean();
    GraphLine(0, 100);
    for (int k = 1; k <= 150; ++k)
        GraphLine(static_cast<std::int16_t>(k), curve[static_cast<std::size_t>(k)]);
    GraphRepaint();
}
