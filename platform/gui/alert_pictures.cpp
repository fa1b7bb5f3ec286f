// The alert panel's pictures, drawn in code.
#include "platform/gui/alert_pictures.h"

#include "platform/gui/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace platform::gui {
namespace {

// A bell with its clapper and two strokes of ringing, scaled to the canvas.
void paintBell(QPainter& p, const QSize& s, QColor body) {
    p.save();
    // The bell is laid out on a 64 x 64 grid and scaled to the canvas, so the 16 x 16 tray icon
    // draws it at a quarter size.
    p.scale(s.width() / 64.0, s.height() / 64.0);
    QPainterPath bell;
    bell.moveTo(32, 8);
    bell.cubicTo(46, 8, 48, 22, 48, 32);
    bell.cubicTo(48, 40, 52, 44, 56, 48);
    bell.lineTo(8, 48);
    bell.cubicTo(12, 44, 16, 40, 16, 32);
    bell.cubicTo(16, 22, 18, 8, 32, 8);
    // The shade runs across the bell's width, from x 16 to x 48, lighter on the left and darker on
    // the right.
    QLinearGradient shade(16, 0, 48, 0);
    shade.setColorAt(0.0, body.lighter(150));
    shade.setColorAt(1.0, body.darker(130));
    p.setPen(QPen(QColor(60, 40, 0), 3));
    p.setBrush(shade);
    p.drawPath(bell);
    p.setBrush(QColor(60, 40, 0));
    p.drawEllipse(QPointF(32, 53), 5, 5);
    p.drawEllipse(QPointF(32, 6), 3, 3);
    p.setPen(QPen(QColor(200, 20, 20), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree: this stroke starts at 120 degrees and the
    // right one at -60, each sweeping 120, one on each side of the bell.
    p.drawArc(QRectF(0, 10, 16, 30), 120 * 16, 120 * 16);
    p.drawArc(QRectF(48, 10, 16, 30), -60 * 16, 120 * 16);
    // Undoing the scale here leaves the caller's painter as it was, so paintBanner can go on
    // drawing in banner pixels.
    p.restore();
}

void paintBanner(QPainter& p, const QSize& s) {
    QLinearGradient sky(0, 0, s.width(), 0);
    sky.setColorAt(0.0, QColor(20, 40, 110));
    sky.setColorAt(0.6, QColor(60, 100, 180));
    sky.setColorAt(1.0, QColor(255, 225, 132));
    p.fillRect(QRect({}, s), sky);
    // A trace of the carrier along the banner, quiet then alarmed.
    QPainterPath trace;
    trace.moveTo(0, s.height() / 2.0);
    for (int x = 0; x <= s.width(); x += 3) {
        const double amplitude = x < s.width() / 2 ? 2.0 : 6.0;
        // The sign flips every 3 pixels (x 0 is below the middle, x 3 above), so the trace zigzags
        // with a height of 2 on the left half and 6 on the right.
        trace.lineTo(x, s.height() / 2.0 + ((x / 3) % 2 ? amplitude : -amplitude));
    }
    p.setPen(QPen(QColor(255, 240, 190, 150), 1));
    p.drawPath(trace);
    p.setPen(QColor(120, 20, 20));
    p.drawLine(0, s.height() - 1, s.width(), s.height() - 1);
    // The bell takes a square as tall as the banner at its left edge, 17 x 17 on the 702 x 17
    // banner.
    paintBell(p, QSize(s.height(), s.height()), QColor(240, 190, 40));
}

} // namespace

void addAlertPictures() {
    // "202" is registered last, so finding it means all three are already there.
    if (Pictures::contains("202"))
        return;
    Pictures::add("1001", QSize(64, 64),
                  [](QPainter& p, const QSize& s) { paintBell(p, s, QColor(240, 190, 40)); });
    Pictures::add("1002", QSize(16, 16), [](QPainter& p, const QSize& s) {
        // The pale yellow disc behind the bell is the dialogs' background colour.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 225, 132));
        p.drawEllipse(QRect({}, s));
        paintBell(p, s, QColor(230, 120, 20));
    });
    Pictures::add("202", QSize(702, 17), paintBanner);
}

QIcon alertIcon(const char* name) {
    // Registering first lets Pictures::pixmap find the name on the first call.
    addAlertPictures();
    return QIcon(Pictures::pixmap(name));
}

} // namespace platform::gui
