// The panel of a seven-segment display, which paints its segment lines.
#include "analyzer/main/digit_panel.h"

#include "analyzer/main/seven_segment.h"
#include "platform/gui/twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {

QPoint pixel(QPointF twips) {
    using platform::gui::TwipsPerPixel;
    return {static_cast<int>(std::floor(twips.x() / TwipsPerPixel + 0.5)),
            static_cast<int>(std::floor(twips.y() / TwipsPerPixel + 0.5))};
}

// The pixels a line `width` pixels wide with square ends covers: every
// segment and mark runs across or down the panel, so it is a box, which
// fills far quicker than a wide pen strokes. An even width has its extra
// pixel before the line's pixel.
QRect segmentBox(QPoint a, QPoint b, int width) {
    const int before = width / 2;
    const int after = (width - 1) / 2;
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
        .adjusted(-before, -before, after, after);
}

} // namespace

DigitPanel::DigitPanel(QWidget* parent, const QString& name, QRect twips, QColor background, bool bevel,
                       int lineWidth)
    : QWidget(parent), background_(background), bevel_(bevel), lineWidth_(lineWidth) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(platform::gui::twipsRect(twips));
}

void DigitPanel::addLine(const QString& name, QLineF ends, QColor color) {
    lines_.push_back({name, ends, color, segmentBox(pixel(ends.p1()), pixel(ends.p2()), lineWidth_)});
    update(lines_.back().box);
}

const DigitPanel::Line* DigitPanel::find(const QString& name) const {
    for (const Line& line : lines_)
        if (line.name == name)
            return &line;
    return nullptr;
}

QColor DigitPanel::lineColor(const QString& name) const {
    const Line* line = find(name);
    return line ? line->color : QColor();
}

void DigitPanel::setLineColor(const QString& name, QColor color) {
    Line* line = const_cast<Line*>(find(name));
    if (!line || line->color == color)
        return;
    line->color = color;
    update(line->box);
}

QLineF DigitPanel::lineEnds(const QString& name) const {
    const Line* line = find(name);
    return line ? line->ends : QLineF();
}

QStringList DigitPanel::lineNames() const {
    QStringList names;
    for (const Line& line : lines_)
        names << line.name;
    return names;
}

void DigitPanel::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    frame_.paint(p, event->region(), size(), [this](QPainter& frame) {
        frame.fillRect(rect(), background_);
        if (bevel_)
            qDrawShadePanel(&frame, rect(), palette(), true, 1);
    });
    // Every line that crosses the region, in order: where lines meet, the
    // later one shows, as when the whole panel is drawn.
    const QRect changed = event->region().boundingRect();
    for (const Line& line : lines_)
        if (line.box.intersects(changed))
            p.fillRect(line.box, line.color);
}
