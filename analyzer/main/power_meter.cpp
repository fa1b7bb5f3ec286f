// The tuning panel's audio-processing power meter.
#include "analyzer/main/power_meter.h"

#include "analyzer/main/digit_displays.h"
#include "analyzer/main/digit_panel.h"
#include "analyzer/main/panel_art.h"
#include "platform/gui/line_shape.h"
#include "platform/gui/twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

using platform::gui::twipsPoint;
using platform::gui::twipsRect;
using platform::gui::twipsToPixels;

namespace {

// The needle turns about a point below the face: power 0 stands at -25
// degrees, each whole unit of power 10 degrees further right.
constexpr int PivotX = 1350;
constexpr int PivotY = 2315;
// Power 0 lands at -25 degrees, power 5 at 25, power 6 at 35. Angles run clockwise from straight
// up.
constexpr double degreesOf(double power) {
    return -25.0 + 10.0 * power;
}

// The oval ignores the mouse, so clicks over it reach the meter below; its fill is painted once
// into the cache.
class Oval : public QWidget {
public:
    Oval(QWidget* parent, QRect twips, QColor fill) : QWidget(parent), fill_(fill) {
        setObjectName("Shape1");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(twipsRect(twips));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        art_.paint(p, event->region(), size(), [this](QPainter& q) {
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(Qt::NoPen);
            q.setBrush(fill_);
            q.drawEllipse(rect());
        });
    }

private:
    QColor fill_;
    platform::gui::PaintCache art_;
};

} // namespace

PowerMeter::PowerMeter(QWidget* parent) : QWidget(parent) {
    setObjectName("Picture13");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(twipsRect(7680, 600, 2535, 1425));
    // The needle runs from the pivot at (1350, 2315) twips up to (1320, 450). Because the parent
    // draws it, it stays under the oval and SSPanel26, which are child widgets painted later.
    LinePo =
        new platform::gui::LineShape(this, "LinePo", QLine(PivotX, PivotY, 1320, 450), 3, QColor(255, 0, 0));
    LinePo->drawnByParent();
    Shape1 = new Oval(this, QRect(240, 950, 2175, 950), QColor(2, 47, 67));
    SSPanel26 = digit_displays::makePanel(this, u"Form_B", u"SSPanel26");
}

// The needle moves over it ten times a second; the face stays, and the
// needle is drawn here, under the oval and the readout.
void PowerMeter::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    art_.paint(p, event->region(), size(), [this](QPainter& q) { paintFace(q); });
    platform::gui::LineShape::drawChildLines(p, *this);
}

void PowerMeter::paintFace(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0.0, QColor(14, 18, 24));
    face.setColorAt(1.0, QColor(4, 6, 9));
    p.fillRect(rect(), face);

    // This maps an angle and a radius to a point: x grows with sin and y shrinks with cos, so 0
    // degrees points straight up from the pivot.
    const QPointF pivot = twipsPoint(PivotX, PivotY);
    const auto at = [pivot](double degrees, double radius) {
        const double a = qDegreesToRadians(degrees);
        return QPointF(pivot.x() + radius * std::sin(a), pivot.y() - radius * std::cos(a));
    };
    const double inner = twipsToPixels(1500);
    const double outer = twipsToPixels(1600);
    const QRectF arc(pivot.x() - outer, pivot.y() - outer, 2 * outer, 2 * outer);
    p.setPen(QPen(panel_art::CaptionColor, 1.2));
    // Qt arcs count sixteenths of a degree, counter-clockwise from three o'clock, so compass angle
    // d is Qt angle 90 - d. Here the start is 90 - 35 = 55 and the span 35 - (-25) = 60, which
    // covers power 0 to 6.
    p.drawArc(arc, qRound((90 - degreesOf(6)) * 16), qRound((degreesOf(6) - degreesOf(0)) * 16));
    p.setPen(QPen(QColor(253, 23, 35), 2.5));
    // The red overlay starts at the same place with a span of 10 degrees, marking power 5 to 6.
    p.drawArc(arc, qRound((90 - degreesOf(6)) * 16), qRound((degreesOf(6) - degreesOf(5)) * 16));
    p.setFont(panel_art::verdana(10, true));
    // Thirteen ticks, one every half unit. Minor ticks start 4 px further out, so they are
    // shorter. Only 5.5 and 6 are red. Whole units get labels 0 to 6, placed 10 px beyond the arc.
    for (int half = 0; half <= 12; ++half) {
        const double power = half / 2.0;
        const bool major = half % 2 == 0;
        p.setPen(QPen(power > 5 ? QColor(253, 23, 35) : panel_art::CaptionColor, major ? 1.6 : 1.0));
        p.drawLine(at(degreesOf(power), major ? inner : inner + 4), at(degreesOf(power), outer));
        if (major) {
            const QPointF c = at(degreesOf(power), outer + 10);
            p.drawText(QRectF(c.x() - 8, c.y() - 7, 16, 14), Qt::AlignCenter, QString::number(half / 2));
        }
    }
}
