// The graph plotter (Class1) of the main screen and the tools.
#include "analyzer/main/graph_plotter.h"

#include "platform/gui/picture_box.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::int32_t Red = 255;

std::int16_t toInt16(int v) {
    return static_cast<std::int16_t>(std::clamp(v, int(std::numeric_limits<std::int16_t>::min()),
                                                int(std::numeric_limits<std::int16_t>::max())));
}

// A blank, then the number with its sign: "-" for a negative, a further
// blank for the others ("  0", " -75", "  75").
QString numberText(int n) {
    return n < 0 ? QStringLiteral(" -%1").arg(-n) : QStringLiteral("  %1").arg(n);
}

// "100", " 90" ... " 20": the last three characters of a blank and the
// number with at least two digits.
QString levelText(int n) {
    return (QStringLiteral(" ") + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))).right(3);
}

// A blank and the frequency with at least two whole digits and one decimal,
// in the user's decimal mark (" 88.0", " 108.0").
QString frequencyText(float mhz) {
    QString text = QString::number(double(mhz), 'f', 1);
    if (text.indexOf('.') < 2)
        text.prepend('0');
    return QStringLiteral(" ") + text.replace('.', QLocale().decimalPoint());
}

// A loop step that moves: the rounded steps of the band modes are 0 for
// small ranges.
int atLeastOne(int step) {
    return std::max(1, step);
}

// The design's label step (`base` points), or a whole number of them where
// the points stand too close for labels `labelWidth` wide: a label begins
// with a blank, so labels a label's width apart do not touch. The factors
// divide 40, the labels of the band at the design step, so the band's last
// point keeps its label.
int labelStepFor(int base, double xStep, double labelWidth) {
    for (int factor : {1, 2, 4, 5, 8, 10, 20})
        if (factor * base * xStep >= labelWidth)
            return factor * base;
    return 40 * base;
}

} // namespace

int roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    double r = floor;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0))
        r = floor + 1;
    return static_cast<int>(
        std::clamp(r, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

QColor colorFromBgr(std::int64_t value) {
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

QColor colorFromBgrText(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return colorFromBgr(ok ? value : 0);
}

void Class1::GraphInit() {
    if (!GraphPicture)
        return;
    stepsValid_ = rangesValid();
    if (stepsValid_) {
        ystep_ = toInt16(roundHalfEven((GraphPicture->scaleHeight() - MarginTop - MarginBottom) / RangeY));
        xstep_ = toInt16(roundHalfEven((GraphPicture->scaleWidth() - MarginRight - MarginLeft) / RangeX));
    } else {
        ystep_ = xstep_ = 0;
    }
    GraphClean();
}

void Class1::GraphClean() {
    if (!GraphPicture)
        return;
    platform::gui::PictureBox& p = *GraphPicture;
    p.setForeColor(colorFromBgrText(BackgroundColor));
    p.fillBox({0, 0}, {p.outerWidth(), p.outerHeight()});
    p.setFontBold(false);
    p.setLineWidth(1);
    if (rangesValid()) {
        GraphRepaint();
        p.setForeColor(colorFromBgrText(LabelColor));
        switch (GraphMode) {
        case 1: labelsMode1(); break;
        case 2: labelsBand(false); break;
        case 3: labelsBand(true); break;
        default: break;
        }
    }
    p.setForeColor(colorFromBgrText(TraceColor));
}

void Class1::labelsMode1() {
    platform::gui::PictureBox& p = *GraphPicture;
    const double w = p.outerWidth();
    const double h = p.outerHeight();
    for (int i = 0; i <= 6; ++i)
        p.print({10, 10.0 * i * ystep_ + MarginTop - (i == 6 ? 100 : 90)},
                i == 0 ? numberText(0) : QStringLiteral("-%1").arg(10 * i));
    p.drawLine({double(MarginLeft), double(MarginTop)}, {double(MarginLeft), h - MarginBottom});
    p.drawLine({w - 10, double(MarginTop)}, {w - 10, h - MarginBottom});
    p.setFontBold(true);
    p.print({8800, h - 180}, QStringLiteral("Khz"));
    p.print({40, 60}, QStringLiteral("dB"));
    p.setFontBold(false);

    centre_ = toInt16(RangeX / 2);
    const double y = double(ystep_) * RangeY + MarginTop + 40;
    bool lastWritten = false;
    for (int i = 0; i < RangeX; ++i) {
        const QPointF at(double(i) * xstep_ + 350, y);
        if (i == centre_) {
            p.setForeColor(colorFromBgr(Red));
            p.print(at, QStringLiteral("  F0"));
            p.setForeColor(colorFromBgrText(LabelColor));
            lastWritten = true;
        } else if (LabelFlag && lastWritten) {
            lastWritten = false;
        } else {
            p.print(at, numberText((i - centre_) * StepX));
            lastWritten = true;
        }
    }
}

void Class1::labelsBand(bool smallUnits) {
    platform::gui::PictureBox& p = *GraphPicture;
    const double w = p.outerWidth();
    const double h = p.outerHeight();
    const double sw = p.scaleWidth();
    const double sh = p.scaleHeight();
    if (smallUnits) {
        p.setFontName(QStringLiteral("MS Sans Serif"));
        p.setFontSize(8.25);
    }
    for (int i = 0; i <= 8; ++i) {
        const double lift = smallUnits ? (i == 8 ? 100.0 / 17 : 7) : (i == 8 ? 100 : 90);
        const double top = 10.0 * i * ystep_ + MarginTop - lift;
        const QString text = levelText(100 - 10 * i);
        // The lowest labels lie below the plot; one that the picture's bottom
        // edge would cut reads as a stray mark and is left out.
        if (top + p.textSize(text).height() <= sh)
            p.print({0, top}, text);
    }
    if (smallUnits) {
        p.drawLine({double(MarginLeft), MarginTop - 3.0}, {double(MarginLeft), sh - MarginBottom + 12});
        p.drawLine({sw - 5, MarginTop - 3.0}, {sw - 5, sh - MarginBottom + 12});
    } else {
        p.drawLine({double(MarginLeft), double(MarginTop)}, {double(MarginLeft), h - MarginBottom});
        p.drawLine({w - 10, double(MarginTop)}, {w - 10, h - MarginBottom});
    }
    p.setFontBold(true);
    if (smallUnits) {
        p.print({8800.0 / 17, sh - 15}, QStringLiteral("MHz"));
        p.print({40.0 / 17, 80.0 / 17}, QStringLiteral("dB/uV"));
    } else {
        p.print({8800, h - 180}, QStringLiteral("MHz"));
        p.print({40, 80}, QStringLiteral("dB/uV"));
    }
    p.setFontBold(false);
    if (smallUnits) {
        p.setFontName(QStringLiteral("MS Serif"));
        p.setFontSize(7);
    }

    mhzPerPoint_ = 20.0f / RangeX;
    const int step = labelStepFor(atLeastOne(roundHalfEven(0.5 / double(mhzPerPoint_))), xstep_,
                                  p.textSize(frequencyText(108)).width());
    const double y = double(ystep_) * RangeY + MarginTop + (smallUnits ? 6 : 70);
    for (int i = 0; i <= RangeX; i += step)
        p.print({double(i) * xstep_ + (smallUnits ? 12 : 100), y}, frequencyText(88 + i * mhzPerPoint_));
}

void Class1::GraphRepaint() {
    if (!GraphPicture || !rangesValid())
        return;
    platform::gui::PictureBox& p = *GraphPicture;
    p.setForeColor(colorFromBgrText(GridColor));
    const double bottom = double(ystep_) * RangeY + MarginTop;
    switch (GraphMode) {
    case 1:
    case 2:
        gridBands(MarginLeft - 50, p.outerWidth(), 8, 6);
        if (GraphMode == 2)
            ticks(bottom - 10, 300, 60, 70, 14);
        break;
    case 3:
        gridBands(MarginLeft - 50.0 / 17, p.scaleWidth(), 8.0 / 17, 6.0 / 17);
        ticks(bottom, 23, 4, 5, 0);
        break;
    default: break;
    }
}

// Horizontal lines every 5 y units: even ones as bands, odd ones as lines.
void Class1::gridBands(double left, double right, double above, double below) {
    platform::gui::PictureBox& p = *GraphPicture;
    const int count = GraphMode == 2 || GraphMode == 3 ? 14 : 10;
    for (int i = 0; i <= count; ++i) {
        const double y = 5.0 * i * ystep_ + MarginTop;
        if (i % 2 == 0)
            p.fillBox({left, y - above}, {right, y + below});
        else
            p.drawLine({left, y}, {right, y});
    }
}

// Ticks under the plot every 0.1 MHz, a filled one every 20 points.
void Class1::ticks(double base, double x0, double minor, double major, double majorWidth) {
    platform::gui::PictureBox& p = *GraphPicture;
    const int step = atLeastOne(roundHalfEven(0.1 / (20.0 / RangeX)));
    for (int i = 0; i <= RangeX; i += step) {
        const double x = double(i) * xstep_ + x0;
        if (i % 20 == 0)
            p.fillBox({x, base}, {x + majorWidth, base + major});
        else
            p.drawLine({x, base}, {x, base + minor});
    }
}

void Class1::GraphLine(std::int16_t x, std::int16_t& y) {
    if (!GraphPicture || !stepsValid_)
        return;
    platform::gui::PictureBox& p = *GraphPicture;
    if (GraphMode == 1 && x - 1 == centre_)
        p.setForeColor(colorFromBgr(Red));
    y = toInt16(std::min(std::abs(int(y)), int(RangeY)));
    p.fillBox({double(x - 1) * xstep_ + MarginRight + MarginLeft, double(y) * ystep_ + MarginTop},
              {double(x) * xstep_ + MarginLeft, p.outerHeight() - MarginBottom});
    p.setForeColor(colorFromBgrText(TraceColor));
}

void Class1::GraphPixel(std::int16_t x, std::int16_t y, std::int32_t color) {
    if (!GraphPicture || !stepsValid_)
        return;
    platform::gui::PictureBox& p = *GraphPicture;
    p.setForeColor(colorFromBgr(color));
    const double left = double(x) * xstep_ + MarginLeft;
    p.fillBox({left, double(y) * ystep_ + MarginTop}, {left, (y + 0.8) * ystep_ + MarginTop});
}
