// The look the main screen's panels share.
#include "analyzer/main/panel_art.h"

#include "platform/gui/form_controls.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace panel_art {

// A vertical gradient, lighter at the top, fills the area; then a light line on the top edge and a
// dark one on the bottom make the face look raised.
void paintFace(QPainter& painter, const QRect& area) {
    QLinearGradient face(area.topLeft(), area.bottomLeft());
    face.setColorAt(0.0, QColor(52, 61, 75));
    face.setColorAt(1.0, QColor(27, 32, 41));
    painter.fillRect(area, face);
    painter.setPen(QColor(92, 104, 120));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.setPen(QColor(10, 12, 16));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
}

// The reverse of paintFace: dark top and left edges and light bottom and right edges, so the well
// looks sunk into the face.
void paintWell(QPainter& painter, const QRect& area) {
    painter.fillRect(area, QColor(6, 9, 12));
    painter.setPen(QColor(8, 10, 13));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(QColor(86, 97, 112));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
}

// A dark line with a light line one pixel beside it reads as a cut into the face; the light line
// must come second so it is not covered.
void paintGroove(QPainter& painter, QPoint from, QPoint to) {
    painter.setPen(QColor(14, 17, 22));
    painter.drawLine(from, to);
    // An upright line gets its light line one pixel to the right; any other line, sloped ones too,
    // gets it one pixel below.
    const QPoint shift = from.x() == to.x() ? QPoint(1, 0) : QPoint(0, 1);
    painter.setPen(QColor(74, 85, 100));
    painter.drawLine(from + shift, to + shift);
}

// The face is painted first, because each groove is drawn over it; each groove's twips offset is
// converted to pixels and added to the area's left edge.
void paintGroovedFace(QPainter& painter, const QRect& area, std::initializer_list<int> groovesTwips,
                      int insetPixels) {
    paintFace(painter, area);
    for (const int twips : groovesTwips) {
        const int x = area.left() + platform::gui::twipsToPixels(twips);
        paintGroove(painter, QPoint(x, area.top() + insetPixels), QPoint(x, area.bottom() - insetPixels));
    }
}

// The pixel size does not follow the screen's DPI; the SansSerif hint lets Qt pick a similar face
// where Verdana is missing.
QFont verdana(int pixelSize, bool bold) {
    QFont font("Verdana");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel* caption(QWidget* parent, const char* name, const QString& text, QRect twips, int pixelSize,
                Qt::Alignment alignment) {
    return platform::gui::formLabel(parent, name, text, twips,
                                    {verdana(pixelSize, true), alignment, CaptionColor, true});
}

// The box formLabel places is frozen right after, so a later text change never resizes the label.
QLabel* readout(QWidget* parent, const char* name, const QString& text, QRect twips,
                const platform::gui::LabelStyle& style) {
    QLabel* label = platform::gui::formLabel(parent, name, text, twips, style);
    keepSize(*label);
    return label;
}

QLabel* value(QWidget* parent, const char* name, const QString& text, QRect twips, const QFont& font,
              Qt::Alignment alignment) {
    return readout(parent, name, text, twips, {font, alignment, Cyan});
}

// Qt::NoFocus keeps a click from taking the keyboard focus away from another widget.
QPushButton* keyButton(QWidget* parent, const QString& name, const QString& text, QRect twips,
                       int pixelSize) {
    return platform::gui::formButton(parent, name, text, twips,
                                     {verdana(pixelSize, true), Qt::NoFocus, KeyButtonStyle});
}

// Setting the minimum and maximum to the current size is what fixes the label's size.
void keepSize(QWidget& readout) {
    readout.setFixedSize(readout.size());
}

} // namespace panel_art
