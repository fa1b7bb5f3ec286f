// The daily log analysis's perforation strips beside the charts.
#include "analyzer/tools/perforation_strip.h"

#include "platform/gui/twips.h"

#include <QPainter>

using platform::gui::twipsToPixels;

namespace {
constexpr int ShiftTwips = 120;
constexpr int DotPitch = 12; // pixels
} // namespace

PerforationStrip::PerforationStrip(QWidget* frame, const char* name) : QWidget(frame) {
    setObjectName(name);
    // Wider than the frame by two shifts, so moved left by one shift it still covers the frame's
    // right edge.
    setGeometry(0, 0, frame->width() + twipsToPixels(2 * ShiftTwips), frame->height());
}

void PerforationStrip::nudge() {
    const int step = twipsToPixels(ShiftTwips);
    // The first nudge moves left by 120 twips and the next moves back; it alternates.
    move(x() + (shifted_ ? step : -step), y());
    shifted_ = !shifted_;
}

void PerforationStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(236, 236, 228));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Dots are half the strip's height across, at least 3 pixels, centred every 12 pixels from 6
    // pixels in.
    const double radius = std::max(1.5, height() / 4.0);
    for (int x = DotPitch / 2; x < width(); x += DotPitch)
        p.drawEllipse(QPointF(x, height() / 2.0), radius, radius);
}
