#pragma once
// An audio level bar: a row of vertical segment lines, each with its own
// colour. The positions are given one by one (the tuning panel lays them
// out at its first tune); every segment starts cyan.
#include <QColor>
#include <QWidget>

#include <vector>

class LevelBar : public QWidget {
public:
    // `firstX`: the position of segment 0, in twips of the bar.
    LevelBar(QWidget* parent, const QString& name, int firstX);

    // Adds the next segment at x twips.
    void addSegment(int x);
    int segmentCount() const { return static_cast<int>(x_.size()); }
    int segmentX(int i) const { return x_.at(static_cast<std::size_t>(i)); }

    // Segments that do not exist are ignored; their colour reads invalid.
    void setSegmentColor(int i, QColor color);
    QColor segmentColor(int i) const;
    // Every segment's colour at once, one for each segment: a tick that
    // relights many segments repaints the span of those that changed once.
    const std::vector<QColor>& segmentColors() const { return colors_; }
    void setSegmentColors(const std::vector<QColor>& colors);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> x_;
    std::vector<QColor> colors_;
};
