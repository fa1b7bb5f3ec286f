// The tuning panel's audio level bar.
#include "analyzer/main/level_bar.h"

#include "analyzer/main/panel_art.h"
#include "platform/gui/twips.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// Segments are 240 twips tall and 2 pixels wide.
constexpr int SegmentHeight = 240;
constexpr int SegmentWidthPixels = 2;

} // namespace

LevelBar::LevelBar(QWidget* parent, const QString& name, int firstX) : QWidget(parent) {
    setObjectName(name);
    // Declared opaque because paintEvent fills its whole box black before drawing any segment.
    setAttribute(Qt::WA_OpaquePaintEvent);
    addSegment(firstX);
}

void LevelBar::addSegment(int x) {
    x_.push_back(x);
    colors_.push_back(panel_art::Cyan);
    update();
}

void LevelBar::setSegmentColor(int i, QColor color) {
    // An index outside the bar or an unchanged colour causes no repaint.
    if (i < 0 || i >= segmentCount() || colors_[static_cast<std::size_t>(i)] == color)
        return;
    colors_[static_cast<std::size_t>(i)] = color;
    const int x = platform::gui::twipsToPixels(x_[static_cast<std::size_t>(i)]);
    // Repaints the segment's two-pixel column with one pixel to spare on each side, over the full
    // height.
    update(x - 1, 0, SegmentWidthPixels + 2, height());
}

void LevelBar::setSegmentColors(const std::vector<QColor>& colors) {
    QRect changed;
    // Runs to the shorter of the two lists: surplus colours are ignored and segments without one
    // keep theirs.
    for (std::size_t i = 0; i < x_.size() && i < colors.size(); ++i) {
        if (colors_[i] == colors[i])
            continue;
        colors_[i] = colors[i];
        // The changed columns are united into one box, so relighting segments 0 and 5 also
        // repaints those between them, in a single update.
        changed |= QRect(platform::gui::twipsToPixels(x_[i]) - 1, 0, SegmentWidthPixels + 2, height());
    }
    if (!changed.isEmpty())
        update(changed);
}

QColor LevelBar::segmentColor(int i) const {
    if (i < 0 || i >= segmentCount())
        return {};
    return colors_[static_cast<std::size_t>(i)];
}

// A tick repaints the few segments that changed colour: only those in the
// event's box are drawn.
void LevelBar::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect box = event->rect();
    p.fillRect(box, Qt::black);
    const int h = platform::gui::twipsToPixels(SegmentHeight);
    for (std::size_t i = 0; i < x_.size(); ++i) {
        // Segments are 240 twips tall whatever the widget's height; below them the bar stays
        // black.
        const QRect segment(platform::gui::twipsToPixels(x_[i]), 0, SegmentWidthPixels, h);
        if (segment.intersects(box))
            p.fillRect(segment, colors_[i]);
    }
}
