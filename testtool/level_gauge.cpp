// The bench test tool's level gauge (TGauge).
#include "testtool/level_gauge.h"

#include <QPainter>

TGauge::TGauge(QWidget* parent, const QString& name)
    : QWidget(parent), background_(palette().color(QPalette::Window)) {
    setObjectName(name);
    // Paint fills the whole rectangle first, so Qt need not clear the widget before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::SetRange(int min, int max) {
    min_ = min;
    // A max of min or less becomes min + 1, so the range used as a divisor when painting is never
    // zero; the current value is then clamped again.
    max_ = max > min ? max : min + 1;
    SetValue(value_);
}

void TGauge::SetValue(int value) {
    value = value < min_ ? min_ : value > max_ ? max_ : value;
    // The gauge repaints only when the clamped value really changes.
    if (value == value_)
        return;
    value_ = value;
    update();
}

void TGauge::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TGauge::SetBkgndColor(const QColor& color) {
    background_ = color;
    update();
}

void TGauge::SetMargin(int pixels) {
    margin_ = pixels;
    update();
}

void TGauge::SetVertical(bool vertical) {
    vertical_ = vertical;
    update();
}

void TGauge::SetLed(int spacing, int thicknessPercent) {
    ledSpacing_ = spacing;
    ledThickness_ = thicknessPercent;
    update();
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter);
}

void TGauge::Paint(QPainter& painter) {
    painter.fillRect(rect(), background_);
    if (margin_ > 0)
        PaintBorder(painter);
    const QRect area = rect().adjusted(margin_, margin_, -margin_, -margin_);
    if (ledSpacing_ > 0 && ledThickness_ > 0)
        paintLed(painter, area);
    else
        paintSolid(painter, area);
}

// Dark on the top and left and light on the bottom and right give the border its sunken look.
void TGauge::PaintBorder(QPainter& painter) {
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void TGauge::paintSolid(QPainter& painter, const QRect& area) {
    const int range = max_ - min_;
    if (vertical_) {
        // Range 100, height 40 and value 50 fill 20 pixels, drawn up from the bottom.
        const int filled = (value_ - min_) * area.height() / range;
        painter.fillRect(QRect(area.left(), area.bottom() + 1 - filled, area.width(), filled), color_);
    } else {
        const int filled = (value_ - min_) * area.width() / range;
        painter.fillRect(QRect(area.left(), area.top(), filled, area.height()), color_);
    }
}

void TGauge::paintLed(QPainter& painter, const QRect& area) {
    // One segment per `ledSpacing_` units; a segment is lit once the value reaches its start.
    const int range = max_ - min_;
    const int length = vertical_ ? area.height() : area.width();
    // Spacing 10, thickness 50, length 80, range 100 and value 25 light segments 0, 10 and 20,
    // each 8 pixels apart with 4 of them lit.
    for (int unit = 0; unit < value_ - min_; unit += ledSpacing_) {
        const int from = unit * length / range;
        const int to = (unit + ledSpacing_) * length / range;
        const int lit = (to - from) * ledThickness_ / 100;
        // A segment too short to light even one pixel is skipped.
        if (lit <= 0)
            continue;
        if (vertical_)
            painter.fillRect(QRect(area.left(), area.bottom() + 1 - from - lit, area.width(), lit), color_);
        else
            painter.fillRect(QRect(area.left() + from, area.top(), lit, area.height()), color_);
    }
}
