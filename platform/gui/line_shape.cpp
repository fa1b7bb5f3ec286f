#include "platform/gui/line_shape.h"

#include "platform/gui/twips.h"

#include <QPainter>

namespace platform::gui {

LineShape::LineShape(QWidget* parent, const QString& objectName, QLine endsInTwips, int widthPixels,
                     QColor color)
    : QWidget(parent), width_(widthPixels), color_(color) {
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEnds(endsInTwips);
}

void LineShape::setEnds(QLine endsInTwips) {
    ends_ = endsInTwips;
    const QPoint a = twipsPoint(ends_.x1(), ends_.y1());
    const QPoint b = twipsPoint(ends_.x2(), ends_.y2());
    const int margin = width_ / 2 + 1;
    setGeometry(QRect(a, b).normalized().adjusted(-margin, -margin, margin, margin));
    update();
}

void LineShape::setBorderColor(QColor color) {
    if (color == color_)
        return;
    color_ = color;
    update();
}

void LineShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(color_, width_, Qt::SolidLine, Qt::FlatCap));
    const QPoint origin = pos();
    painter.drawLine(twipsPoint(ends_.x1(), ends_.y1()) - origin,
                     twipsPoint(ends_.x2(), ends_.y2()) - origin);
}

} // namespace platform::gui
