// The tuning panel's stereo phase area.
#include "analyzer/main/phase_dial.h"

#include "analyzer/main/panel_art.h"
#include "platform/gui/line_shape.h"
#include "platform/gui/twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

using platform::gui::twipsToPixels;

PhaseDial::PhaseDial(QWidget* parent, const QString& name, QPoint pivotTwips, int radiusTwips)
    : QWidget(parent), pivot_(pivotTwips), radius_(radiusTwips) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The vector and its trail move over it every tick; the scale stays, and
// the lines are drawn here, over it, rather than each as a widget.
void PhaseDial::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    art_.paint(p, event->region(), size(), [this](QPainter& q) { paintScale(q); });
    platform::gui::LineShape::drawChildLines(p, *this);
}

void PhaseDial::paintScale(QPainter& p) const {
    p.fillRect(rect(), QColor(6, 9, 12));
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(twipsToPixels(pivot_.x()), twipsToPixels(pivot_.y()));
    const double r = twipsToPixels(radius_);
    // A phase of d degrees points at the screen angle 180 - 2d (0 right, 90 left).
    const auto at = [&](double degrees, double radius) {
        const double a = (180 - 2 * degrees) * std::numbers::pi / 180;
        return c + QPointF(-radius * std::cos(a), -radius * std::sin(a));
    };

    // The good zone (0 to 20 degrees) in green, the rest of the arc in amber and red.
    const QRectF arc(c.x() - r - 4, c.y() - r - 4, 2 * r + 8, 2 * r + 8);
    const auto band = [&](double from, double to, QColor color) {
        p.setPen(QPen(color, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(arc, static_cast<int>((180 - 2 * to) * 16), static_cast<int>(2 * (to - from) * 16));
    };
    band(0, 20, QColor(40, 170, 70));
    band(20, 45, QColor(200, 160, 40));
    band(45, 90, QColor(180, 50, 40));

    p.setFont(panel_art::verdana(8, false));
    for (int d = 0; d <= 90; d += 5) {
        const bool major = d % 15 == 0;
        p.setPen(QPen(major ? panel_art::CaptionColor : QColor(110, 120, 135), 1));
        p.drawLine(at(d, r - (major ? 7 : 3)), at(d, r));
        if (major) {
            const QPointF t = at(d, r + 10);
            p.drawText(QRectF(t.x() - 12, t.y() - 7, 24, 14), Qt::AlignCenter, QString::number(d));
        }
    }
    p.setPen(QPen(QColor(60, 68, 80), 1, Qt::DotLine));
    p.drawLine(at(0, r), at(90, r));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 128, 140));
    p.drawEllipse(c, 3, 3);
}
