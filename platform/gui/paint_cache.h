#pragma once
// A widget's drawing kept as a picture: a paint event copies the picture
// instead of drawing again, until the widget says its drawing changed. The
// picture is drawn at the pixel ratio of the device painted on, so that a
// print's larger image gets its own sharp copy.
#include <QPixmap>
#include <QRegion>
#include <QSize>

#include <functional>

class QPainter;

namespace platform::gui {

class PaintCache {
public:
    // Draws from the top left, in the widget's coordinates.
    using Draw = std::function<void(QPainter&)>;

    // Paints `area` (the paint event's region) of a drawing of `size` at the
    // painter's origin: copied from the picture while it is current, else
    // drawn into it first. A clip the painter has of its own does not hold
    // for the copy. A painter that turns, shears or stretches unevenly gets
    // the drawing itself.
    void paint(QPainter& painter, const QRegion& area, QSize size, const Draw& draw);
    // The next paint draws anew.
    void invalidate() { current_ = false; }

private:
    QPixmap picture_;
    QSize size_;
    qreal ratio_ = 0;
    bool current_ = false;
};

} // namespace platform::gui
