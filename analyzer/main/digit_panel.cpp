#include "analyzer/main/digit_panel.h"

#include "analyzer/main/seven_segment.h"
#include "platform/gui/twips.h"

#include <QPainter>
#include <qdrawutil.h>

#include <cmath>

namespace {

QPoint pixel(QPointF twips) {
    using platform::gui::TwipsPerPixel;
    return {static_cast<int>(std::floor(twips.x() / TwipsPerPixel + 0.5)),
            static_cast<int>(std::floor(twips.y() / TwipsPerPixel + 0.5))};
}

} // namespace

DigitPanel::DigitPanel(QWidget* parent, const QString& name, QRect twips, QColor background, bool bevel)
    : QWidget(parent), background_(background), bevel_(bevel) {
    setObjectName(name);
    setGeometry(platform::gui::twipsRect(twips));
}

void DigitPanel::addLine(const QString& name, QLineF ends, QColor color) {
    lines_.push_back({name, ends, color});
    update();
}

const DigitPanel::Line* DigitPanel::find(const QString& name) const {
    for (const Line& line : lines_)
        if (line.name == name)
            return &line;
    return nullptr;
}

bool DigitPanel::hasLine(const QString& name) const {
    return find(name) != nullptr;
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
    update();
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

void DigitPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    if (bevel_)
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
    for (const Line& line : lines_) {
        painter.setPen(QPen(line.color, seven_segment::LineWidthPixels, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(pixel(line.ends.p1()), pixel(line.ends.p2()));
    }
}
