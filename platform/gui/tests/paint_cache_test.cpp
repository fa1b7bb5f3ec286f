// The picture a widget keeps of its drawing: drawn once, copied after, the
// same pixels as drawing each time, and drawn anew when asked, resized or
// painted at another pixel ratio.
#include "platform/gui/paint_cache.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

using platform::gui::PaintCache;

namespace {

// Art with the parts that could come out differently from a picture:
// a gradient, an antialiased curve, a half-pixel edge and text.
void paintArt(QPainter& p, QSize size) {
    QLinearGradient face(0, 0, 0, size.height());
    face.setColorAt(0, QColor(52, 61, 75));
    face.setColorAt(1, QColor(27, 32, 41));
    p.fillRect(QRect(QPoint(), size), face);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 208, 218), 1.2));
    p.drawArc(QRectF(10, 10, 60, 60), 30 * 16, 120 * 16);
    p.fillRect(QRectF(5, 5, 10.5, 4), QColor(253, 23, 35));
    p.drawText(QRect(20, 40, 40, 20), Qt::AlignCenter, "45");
}

// Draws the same art through a PaintCache or straight to the widget. It counts real drawings and
// records the pixel ratio of the last one, so tests can tell a redraw from a copy.
class Art : public QWidget {
public:
    explicit Art(bool cached) : cached_(cached) { resize(80, 80); }
    int drawings = 0;
    qreal drawnAtRatio = 0;
    PaintCache cache;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        // The cache calls this lambda only when it must draw. Each call is one real drawing, while
        // copies from the picture leave the count alone.
        const auto draw = [this](QPainter& q) {
            ++drawings;
            drawnAtRatio = q.device()->devicePixelRatio();
            paintArt(q, size());
        };
        // The cache is given the painter, the region the paint event asks for, the widget size and
        // the drawing callback.
        if (cached_)
            cache.paint(p, event->region(), size(), draw);
        else
            draw(p);
    }

private:
    bool cached_;
};

// Renders the widget into a black image of its size times the ratio: 80 × 80 at ratio 2 gives 160
// × 160. Pixels outside a partial region stay black.
QImage rendered(QWidget& w, qreal ratio, const QRegion& area = QRegion()) {
    QImage image(w.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    w.render(&image, QPoint(), area);
    return image;
}

} // namespace

TEST(PaintCache, DrawsOnceAndCopiesTheSamePixelsAsDrawingEachTime) {
    Art cached(true);
    Art direct(false);
    const QImage first = rendered(cached, 1);
    const QImage second = rendered(cached, 1);
    EXPECT_EQ(cached.drawings, 1);
    // The second render is a copy from the cache. It must match the first pixel for pixel, and
    // match a direct drawing too.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, rendered(direct, 1));
}

TEST(PaintCache, APaintOfSomeBoxesCopiesThoseBoxesOnly) {
    Art cached(true);
    Art direct(false);
    rendered(cached, 1);
    const QRegion boxes = QRegion(5, 5, 20, 10) + QRegion(30, 20, 40, 50) + QRegion(0, 70, 80, 10);
    const QImage part = rendered(cached, 1, boxes);
    EXPECT_EQ(part, rendered(direct, 1, boxes));
    // The point (50, 10) lies outside all three boxes. The first box spans x 5–24, and the other
    // two start at y 20 and y 70. So the point keeps the black fill.
    EXPECT_EQ(part.pixelColor(50, 10), QColor(Qt::black));
    EXPECT_EQ(cached.drawings, 1);
}

TEST(PaintCache, DrawsAnewWhenInvalidatedOrResized) {
    Art art(true);
    rendered(art, 1);
    // After invalidate the next paint draws again instead of copying.
    art.cache.invalidate();
    rendered(art, 1);
    EXPECT_EQ(art.drawings, 2);
    art.resize(90, 70);
    const QImage bigger = rendered(art, 1);
    // A widget resized to 90 × 70 gets a third drawing, matching a direct draw at the new size.
    EXPECT_EQ(art.drawings, 3);
    Art direct(false);
    direct.resize(90, 70);
    EXPECT_EQ(bigger, rendered(direct, 1));
}

TEST(PaintCache, APrintAtTwiceThePixelsGetsItsOwnSharpPicture) {
    Art art(true);
    rendered(art, 1);
    // A picture drawn at ratio 1 is not reused at ratio 2. A second drawing happens, made at ratio
    // 2.
    const QImage twice = rendered(art, 2);
    EXPECT_EQ(art.drawings, 2);
    EXPECT_EQ(art.drawnAtRatio, 2);
    Art direct(false);
    EXPECT_EQ(twice, rendered(direct, 2));
    // Back on the screen, the screen's picture is drawn again.
    rendered(art, 1);
    EXPECT_EQ(art.drawnAtRatio, 1);
}

TEST(PaintCache, ATurnedPainterGetsTheDrawingItself) {
    Art art(true);
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 2; ++i) {
        QPainter p(&image);
        p.translate(40, 40);
        p.rotate(30);
        art.render(&p);
    }
    // Both renders through the rotated painter draw the art. Neither is served from the cache, and
    // both run at ratio 1.
    EXPECT_EQ(art.drawings, 2);
    EXPECT_EQ(art.drawnAtRatio, 1);
}
