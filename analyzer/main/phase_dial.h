#pragma once
// The stereo phase area of the tuning panel: a picture box whose background
// is a half-circle scale drawn in code, 0 degrees to the right, 45 straight
// up and 90 to the left, around the vector's pivot. It draws the lines among
// its children that leave their drawing to it over the scale.
#include "platform/gui/paint_cache.h"

#include <QPoint>
#include <QWidget>

class QPainter;

class PhaseDial : public QWidget {
public:
    // `pivotTwips` and `radiusTwips` in twips of the dial.
    PhaseDial(QWidget* parent, const QString& name, QPoint pivotTwips, int radiusTwips);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintScale(QPainter& p) const;

    QPoint pivot_;
    int radius_;
    platform::gui::PaintCache art_;
};
