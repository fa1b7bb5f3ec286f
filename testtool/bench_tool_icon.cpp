// The bench test tool's icon, drawn in code.
#include "testtool/bench_tool_icon.h"

#include "platform/gui/pictures.h"

#include <QPainter>

namespace {

// A bench meter: a grey case, a dark screen with three spectrum bars, the middle one orange.
void drawIcon(QPainter& p, const QSize& size) {
    const double s = size.width() / 32.0;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(1 * s, 4 * s, 30 * s, 24 * s), QColor(192, 192, 192));
    p.setPen(QColor(0, 0, 0));
    p.drawRect(QRectF(1 * s, 4 * s, 30 * s - 1, 24 * s - 1));
    p.fillRect(QRectF(4 * s, 7 * s, 24 * s, 15 * s), QColor(0, 0, 128));
    p.fillRect(QRectF(8 * s, 14 * s, 4 * s, 8 * s), QColor(0, 255, 255));
    p.fillRect(QRectF(14 * s, 9 * s, 4 * s, 13 * s), QColor(255, 128, 0));
    p.fillRect(QRectF(20 * s, 16 * s, 4 * s, 6 * s), QColor(0, 255, 255));
    p.fillRect(QRectF(4 * s, 24 * s, 6 * s, 2 * s), QColor(0, 128, 0));
}

} // namespace

QIcon qm40testIcon() {
    using platform::gui::Pictures;
    if (!Pictures::contains("1001")) {
        Pictures::add("1001", QSize(32, 32), drawIcon);
        Pictures::add("1001/16", QSize(16, 16), drawIcon);
    }
    QIcon icon;
    icon.addPixmap(Pictures::pixmap("1001"));
    icon.addPixmap(Pictures::pixmap("1001/16"));
    return icon;
}
