// The forms' line control (LineShape).
#include "platform/gui/line_shape.h"

#include "platform/gui/twips.h"

#include <QPainter>

namespace platform::gui {

// The widget is placed over the line's box at once; clicks go through it to the controls beneath.
LineShape::LineShape(QWidget* parent, const QString& objectName, QLine endsInTwips, int widthPixels,
                     QColor color)
    : QWidget(parent), ends_(endsInTwips), width_(widthPixels), color_(color) {
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(box());
}

void LineShape::setEnds(QLine endsInTwips) {
    // A tick that leaves the line where it is neither moves nor repaints it.
    if (endsInTwips == ends_)
        return;
    // The old box is taken before the ends change, so a line drawn by its parent also repaints
    // where it was.
    const QRect before = box();
    ends_ = endsInTwips;
    changed(before);
}

void LineShape::setBorderColor(QColor color) {
    if (color == color_)
        return;
    color_ = color;
    changed(box());
}

void LineShape::drawnByParent() {
    // Hidden, the widget no longer paints itself; the parent repaints the line's box and draws it
    // there. Nothing turns this back.
    drawnByParent_ = true;
    hide();
    if (parentWidget())
        parentWidget()->update(box());
}

void LineShape::drawChildLines(QPainter& painter, const QWidget& parent) {
    // children() lists in stacking order, and the origin QPoint() keeps the ends in the parent's
    // coordinates.
    for (const QObject* child : parent.children())
        if (const auto* line = dynamic_cast<const LineShape*>(child); line && line->drawnByParent_)
            line->draw(painter, QPoint());
}

QRect LineShape::box() const {
    const QPoint a = twipsPoint(ends_.x1(), ends_.y1());
    const QPoint b = twipsPoint(ends_.x2(), ends_.y2());
    // Half the pen width plus one pixel on every side: a width of 3 gives a margin of 2.
    // Normalizing keeps the box valid whichever end comes first.
    const int margin = width_ / 2 + 1;
    return QRect(a, b).normalized().adjusted(-margin, -margin, margin, margin);
}

void LineShape::changed(const QRect& before) {
    if (!drawnByParent_) {
        setGeometry(box());
        update();
    } else if (QWidget* parent = parentWidget()) {
        parent->update(before);
        parent->update(box());
    }
}

void LineShape::draw(QPainter& painter, QPoint origin) const {
    painter.setPen(QPen(color_, width_, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(twipsPoint(ends_.x1(), ends_.y1()) - origin,
                     twipsPoint(ends_.x2(), ends_.y2()) - origin);
}

void LineShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Subtracting the widget's position turns the parent's coordinates of the ends into the
    // widget's own.
    draw(painter, pos());
}

} // namespace platform::gui
