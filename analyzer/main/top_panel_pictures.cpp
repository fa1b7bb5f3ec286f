// The top panel's readout pictures, drawn in code.
#include "analyzer/main/top_panel_pictures.h"

#include "analyzer/main/panel_art.h"
#include "platform/gui/pictures.h"

#include <QPainter>
#include <QPainterPath>

using platform::gui::Pictures;

namespace {

// The markers stand centred on the bar's line: 4 and 7 pixels wide.
void addMarkers() {
    // Both markers are filled in the same yellow. The top one is a plain 4×8 px bar, and the
    // bottom one a 7×7 px triangle with its point at the top centre.
    Pictures::add("MarkerTop", QSize(4, 8), [](QPainter& p, const QSize& s) {
        p.fillRect(QRect(QPoint(0, 0), s), QColor(255, 220, 60));
    });
    Pictures::add("MarkerBottom", QSize(7, 7), [](QPainter& p, const QSize& s) {
        QPainterPath up;
        up.moveTo(s.width() / 2.0, 0);
        up.lineTo(s.width(), s.height());
        up.lineTo(0, s.height());
        up.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(up, QColor(255, 220, 60));
    });
}

void addSegment(const char* name, QColor face) {
    // A 34×14 px segment, shaded from 25 % lighter at the top to 30 % darker at the bottom. The
    // border rect is shrunk by one pixel so its right and bottom edges stay inside the picture.
    Pictures::add(name, QSize(34, 14), [face](QPainter& p, const QSize& s) {
        const QRect r(0, 0, s.width(), s.height());
        QLinearGradient shade(r.topLeft(), r.bottomLeft());
        shade.setColorAt(0.0, face.lighter(125));
        shade.setColorAt(1.0, face.darker(130));
        p.fillRect(r, shade);
        p.setPen(QColor(8, 10, 12));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    });
}

} // namespace

void registerTopPanelPictures() {
    // "multyon" stands for the whole set: once it is registered, later calls, one per
    // buildReadouts, add nothing.
    if (Pictures::contains("multyon"))
        return;
    addMarkers();
    addSegment("multyon", QColor(60, 230, 50));
    addSegment("multyoff", QColor(22, 50, 24));
    Pictures::add("multybad", QSize(44, 22), [](QPainter& p, const QSize& s) {
        const QRect r(0, 0, s.width(), s.height());
        p.fillRect(r, QColor(192, 192, 192));
        p.setPen(QColor(255, 0, 0));
        p.setFont(panel_art::verdana(13, true));
        p.drawText(r, Qt::AlignCenter, "BAD");
    });
}
