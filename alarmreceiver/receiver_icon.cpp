// The alarm receiver's icon, drawn in code.
#include "alarmreceiver/receiver_icon.h"

#include "platform/gui/pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws in a 64 by 64 design space scaled to the requested size, so at 16 pixels one unit is a
// quarter pixel: a yellow rounded square, then a brown bell from (32, 10) down to a rim from x 10
// to 54 at y 48, and a clapper at (32, 53).
void drawBell(QPainter& p, const QSize& size) {
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 64.0, size.height() / 64.0);
    p.setPen(QPen(QColor(96, 64, 0), 3));
    p.setBrush(QColor(255, 225, 132));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QPainterPath bell;
    bell.moveTo(32, 10);
    bell.cubicTo(18, 10, 18, 26, 16, 40);
    bell.lineTo(10, 48);
    bell.lineTo(54, 48);
    bell.lineTo(48, 40);
    bell.cubicTo(46, 26, 46, 10, 32, 10);
    p.setBrush(QColor(160, 104, 16));
    p.drawPath(bell);
    p.drawEllipse(QPointF(32, 53), 5, 5);
}

} // namespace

QIcon kordelIcon() {
    QIcon icon;
    for (int side : {16, 32, 64}) {
        const QString name = QString("1001.%1").arg(side);
        // Each side is drawn once under "1001.<side>", and later calls reuse the stored picture.
        if (!platform::gui::Pictures::contains(name))
            platform::gui::Pictures::add(name, QSize(side, side), drawBell);
        icon.addPixmap(platform::gui::Pictures::pixmap(name));
    }
    return icon;
}
