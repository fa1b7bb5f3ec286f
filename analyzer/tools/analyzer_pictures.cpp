// The spectrum analyzer's and its session editor's pictures, drawn in code.
#include "analyzer/tools/analyzer_pictures.h"

#include "platform/gui/pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

using platform::gui::Pictures;

namespace analyzer_pictures {
namespace {

using Symbol = std::function<void(QPainter&, const QRectF&)>;

// A round button of `colour` with a white symbol; pressed, it sits a pixel
// lower and darker.
void addRound(const QString& name, QSize size, QColor colour, const Symbol& symbol) {
    // Each name is registered twice: once plain, and once as its pressed twin under pressed(name),
    // which is name + "Down". The lambda captures `down`, the colour and the symbol by value, so
    // the drawing still has them after this call returns.
    for (const bool down : {false, true}) {
        Pictures::add(down ? pressed(name) : name, size, [=](QPainter& p, const QSize& s) {
            p.setRenderHint(QPainter::Antialiasing);
            // For the 33×33 size, the unpressed disc's rect is (1,1,30,30) and the pressed one is
            // (2,2,30,30). A width of s − 3 keeps the shifted disc's right edge at 32, inside the
            // picture.
            const double shift = down ? 1 : 0;
            const QRectF r(1 + shift, 1 + shift, s.width() - 3, s.height() - 3);
            // The highlight sits a fifth of the disc up and to the left of its centre. For the
            // (1,1,30,30) disc the centre is (16,16), so the highlight is at (10,10), with a
            // radius of 0.7 × 30 = 21.
            QRadialGradient face(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() * 0.7);
            // The pressed face darkens the base first. Both gradient stops come from that base, so
            // the whole disc reads darker.
            const QColor base = down ? colour.darker(125) : colour;
            face.setColorAt(0.0, base.lighter(150));
            face.setColorAt(1.0, base.darker(130));
            p.setPen(QPen(QColor(40, 40, 40), 1));
            p.setBrush(face);
            p.drawEllipse(r);
            // The pen is cleared and the brush set to near-white before the symbol. Symbols that
            // only fill, like the triangle and the bars, come out white; symbols that set their
            // own pen and brush override these.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(250, 250, 250));
            symbol(p, r);
        });
    }
}

// A square tool button with a dark symbol.
void addSquare(const QString& name, QSize size, const Symbol& symbol) {
    for (const bool down : {false, true}) {
        Pictures::add(down ? pressed(name) : name, size, [=](QPainter& p, const QSize& s) {
            p.setRenderHint(QPainter::Antialiasing);
            // paintKeyFace draws the key face in the pressed or unpressed colours and returns the
            // rect that the symbol is drawn inside.
            const QRectF r = platform::gui::paintKeyFace(
                p, s, down ? QColor(170, 170, 170) : QColor(240, 240, 240),
                down ? QColor(205, 205, 205) : QColor(185, 185, 185), QColor(60, 60, 60));
            // The symbol gets 4 px of margin on each side. When pressed it moves one pixel right
            // and down along with the face.
            symbol(p, r.adjusted(4, 4, -4, -4).translated(down ? 1 : 0, down ? 1 : 0));
        });
    }
}

void playTriangle(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    // With h at 22% of the height, a 30 px disc gives h = 6.6. The tip is then 8.58 px right of
    // centre, the back edge 5.28 px left, and the corners 7.92 px above and below.
    const double h = r.height() * 0.22;
    QPainterPath path;
    path.moveTo(c.x() - h * 0.8, c.y() - h * 1.2);
    path.lineTo(c.x() + h * 1.3, c.y());
    path.lineTo(c.x() - h * 0.8, c.y() + h * 1.2);
    path.closeSubpath();
    p.drawPath(path);
}

void pauseBars(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    const double h = r.height() * 0.25;
    const double w = r.width() * 0.11;
    // The bars are each 1.4w wide with a 1.6w gap, from −2.2w to −0.8w and from 0.8w to 2.2w, so
    // they are symmetric about the centre. At width 30, w = 3.3 and each bar is 4.62 px wide.
    p.drawRect(QRectF(c.x() - 2.2 * w, c.y() - h, 1.4 * w, 2 * h));
    p.drawRect(QRectF(c.x() + 0.8 * w, c.y() - h, 1.4 * w, 2 * h));
}

void magnifier(QPainter& p, const QRectF& r, bool plus) {
    // The lens fills the top-left 62% of the rect. The handle starts 0.36d right and down from the
    // lens centre, which is about on the rim, and runs to the rect's bottom-right corner.
    const double d = r.width() * 0.62;
    const QRectF lens(r.left(), r.top(), d, d);
    p.setPen(QPen(QColor(30, 30, 30), 1.6));
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(lens);
    p.setPen(QPen(QColor(30, 30, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(lens.center() + QPointF(d * 0.36, d * 0.36), r.bottomRight());
    p.setPen(QPen(QColor(30, 30, 30), 1.4));
    const QPointF c = lens.center();
    // The minus bar is always drawn; `plus` adds the upright bar.
    const double a = d * 0.25;
    p.drawLine(c - QPointF(a, 0), c + QPointF(a, 0));
    if (plus)
        p.drawLine(c - QPointF(0, a), c + QPointF(0, a));
}

void sheet(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(50, 50, 50), 1));
    p.setBrush(Qt::white);
    // The sheet takes the left 70% of the rect. Its pen and brush stay set for whatever the caller
    // draws next.
    p.drawRect(QRectF(r.left() + 1, r.top(), r.width() * 0.7, r.height()));
}

void cross(QPainter& p, const QRectF& r, QColor colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void tick(QPainter& p, const QRectF& r, QColor colour) {
    // The pen width scales with the rect: 16% of its width. The three points make the short stroke
    // down and the long stroke up to the top right.
    p.setPen(QPen(colour, r.width() * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.1, r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.85);
    path.lineTo(r.right() - r.width() * 0.05, r.top() + r.height() * 0.15);
    p.drawPath(path);
}

} // namespace

void registerAll() {
    // Finding StartColor means registerAll has already run, so a second call registers nothing.
    // Only this one name is checked.
    if (Pictures::contains(StartColor))
        return;
    const QSize big(33, 33); // 495 twips
    const QSize small(25, 25);
    addRound(StartColor, big, QColor(200, 30, 30), playTriangle);
    addRound(StartGrey, big, QColor(150, 150, 150), playTriangle);
    addRound(PauseColor, big, QColor(20, 170, 40), pauseBars);
    addRound(PauseGrey, big, QColor(150, 150, 150), pauseBars);
    addSquare(DetailHigher, small, [](QPainter& p, const QRectF& r) { magnifier(p, r, true); });
    addSquare(DetailLower, small, [](QPainter& p, const QRectF& r) { magnifier(p, r, false); });
    addSquare(SessionAdd, small, [](QPainter& p, const QRectF& r) {
        sheet(p, r);
        p.setPen(QPen(QColor(20, 140, 30), 2.2));
        // The plus is centred 3 px in from the bottom-right corner. Its arms reach 4 px left and
        // up and 3 px right and down, so it overhangs the sheet, which is only 70% wide.
        const QPointF c(r.right() - 3, r.bottom() - 3);
        p.drawLine(c - QPointF(4, 0), c + QPointF(3, 0));
        p.drawLine(c - QPointF(0, 4), c + QPointF(0, 3));
    });
    addSquare(SessionEdit, small, [](QPainter& p, const QRectF& r) {
        sheet(p, r);
        // A thick orange stroke runs from the top right down to the lower left. A short dark
        // segment continues it as the point.
        p.setPen(QPen(QColor(200, 140, 20), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(r.right(), r.top() + 2), QPointF(r.left() + 5, r.bottom() - 2));
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.drawLine(QPointF(r.left() + 5, r.bottom() - 2), QPointF(r.left() + 3, r.bottom()));
    });
    addSquare(SessionDelete, small, [](QPainter& p, const QRectF& r) {
        sheet(p, r);
        // The cross covers the area below and right of a 3 px inset, over the sheet's lower-right
        // part.
        cross(p, r.adjusted(3, 3, 0, 0), QColor(200, 20, 20), 2.4);
    });
    addSquare(OkInactive, big, [](QPainter& p, const QRectF& r) { tick(p, r, QColor(150, 150, 150)); });
    addSquare(OkActive, big, [](QPainter& p, const QRectF& r) { tick(p, r, QColor(20, 150, 30)); });
    // Cancel is a red cross inset 3 px on every side of the symbol rect.
    addSquare(Cancel, big, [](QPainter& p, const QRectF& r) {
        cross(p, r.adjusted(3, 3, -3, -3), QColor(200, 20, 20), 3.2);
    });
}

} // namespace analyzer_pictures
