#pragma once
// A panel that carries the segment lines of seven-segment digits. Each line
// keeps its name and colour; the panel paints them all, 3 pixels wide
// unless it is given another width.
#include "analyzer/main/seven_segment.h"
#include "platform/gui/paint_cache.h"

#include <QColor>
#include <QLineF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class DigitPanel : public QWidget {
    Q_OBJECT
public:
    // `twips` is the panel's box in its parent; `bevel` gives it the sunken
    // edge of a 3-D panel.
    DigitPanel(QWidget* parent, const QString& name, QRect twips, QColor background, bool bevel,
               int lineWidth = seven_segment::LineWidthPixels);

    // Ends in twips of the panel.
    void addLine(const QString& name, QLineF ends, QColor color);

    // Invalid for a name the panel does not hold.
    QColor lineColor(const QString& name) const;
    // The line's border colour; a name the panel does not hold is ignored.
    void setLineColor(const QString& name, QColor color);
    QLineF lineEnds(const QString& name) const;
    QStringList lineNames() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line {
        QString name;
        QLineF ends;
        QColor color;
        QRect box; // the pixels it covers
    };
    const Line* find(const QString& name) const;

    QColor background_;
    bool bevel_;
    int lineWidth_;
    std::vector<Line> lines_;
    // The sunken panel under the lines, which never changes: a line that
    // changes colour repaints its own box, over the picture of the panel.
    platform::gui::PaintCache frame_;
};
