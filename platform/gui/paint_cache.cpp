// A widget's drawing kept as a picture.
#include "platform/gui/paint_cache.h"

#include <QPainter>

#include <cmath>

namespace platform::gui {

void PaintCache::paint(QPainter& painter, const QRegion& area, QSize size, const Draw& draw) {
    const QTransform& device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0) {
        draw(painter);
        return;
    }
    const qreal ratio = device.m11();
    if (picture_.isNull() || size != size_ || ratio != ratio_) {
        picture_ = QPixmap(static_cast<int>(std::ceil(size.width() * ratio)),
                           static_cast<int>(std::ceil(size.height() * ratio)));
        picture_.setDevicePixelRatio(ratio);
        size_ = size;
        ratio_ = ratio;
        current_ = false;
    }
    if (!current_) {
        // Drawn again into the same picture: a panel whose lines change
        // often does not make a new one each time.
        picture_.fill(Qt::transparent);
        QPainter canvas(&picture_);
        draw(canvas);
        current_ = true;
    }
    // One box at a time, each the only clip: Qt copies through a region of
    // several boxes line by line, and hands a copy of a hundred lines or more
    // to its thread pool and waits for it, which costs more than the copy.
    painter.save();
    const QRegion inside = area.intersected(QRect(QPoint(), size));
    for (const QRect& box : inside) {
        painter.setClipRect(box);
        painter.drawPixmap(
            box.topLeft(), picture_,
            QRectF(box.x() * ratio, box.y() * ratio, box.width() * ratio, box.height() * ratio));
    }
    painter.restore();
}

} // namespace platform::gui
