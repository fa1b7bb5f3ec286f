// The forms' picture box (PictureBox).
#include "platform/gui/picture_box.h"

#include "platform/gui/fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace platform::gui {
namespace {

// 96 dots an inch, so point sizes come out as on the designer's screen.
constexpr int DotsPerMeter = 3780;

// Never smaller than one pixel a side, so a widget not yet laid out at 0x0 still gets an image to
// paint on. The dots per meter set its resolution to about 96 dpi, which QPainter and QFontMetrics
// use to turn the font's point sizes into pixels.
QImage blankImage(QSize size, QColor color) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDotsPerMeterX(DotsPerMeter);
    image.setDotsPerMeterY(DotsPerMeter);
    image.fill(color);
    return image;
}

// Rounds halves upward. For example, at 15 units a pixel, 22.5 units gives 1.5 and so pixel 2,
// while -7.5 gives -0.5 and so pixel 0.
int nearest(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

} // namespace

PictureBox::PictureBox(QWidget* parent, const QString& objectName, int borderPixels)
    : QWidget(parent), border_(std::max(0, borderPixels)) {
    setObjectName(objectName);
}

// A zero or negative unit is ignored, so toPixels never divides by zero or flips the picture.
void PictureBox::setUnitsPerPixel(double units) {
    if (units > 0)
        unitsPerPixel_ = units;
}

void PictureBox::setLineWidth(int pixels) {
    lineWidth_ = std::max(1, pixels);
}

QPoint PictureBox::toPixels(QPointF point) const {
    return {nearest(point.x() / unitsPerPixel_), nearest(point.y() / unitsPerPixel_)};
}

// canvas() first brings the image to the widget's present size, so the fill covers the whole
// drawable area.
void PictureBox::clear() {
    canvas().fill(backColor_);
    texts_.clear();
    update();
}

void PictureBox::drawLine(QPointF from, QPointF to) {
    QPainter painter(&canvas());
    // Width 0 is Qt's cosmetic one-pixel pen. Wider pens get flat caps, so the stroke ends at the
    // end points instead of running past them.
    painter.setPen(QPen(foreColor_, lineWidth_ == 1 ? 0 : lineWidth_, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(toPixels(from), toPixels(to));
    update();
}

void PictureBox::fillBox(QPointF corner1, QPointF corner2) {
    const QPoint a = toPixels(corner1);
    const QPoint b = toPixels(corner2);
    // Grows the box by the line width less one, split as evenly as the integer halves allow. With
    // width 4, grow is 3: the left and top move out 1 and the right and bottom out 2, so two
    // corners sharing an x give a stroke 4 pixels wide. With width 1 the box spans the two corners
    // exactly, both included.
    const int grow = lineWidth_ - 1;
    const QRect box =
        QRect(QPoint(std::min(a.x(), b.x()) - grow / 2, std::min(a.y(), b.y()) - grow / 2),
              QPoint(std::max(a.x(), b.x()) + grow - grow / 2, std::max(a.y(), b.y()) + grow - grow / 2));
    QPainter(&canvas()).fillRect(box, foreColor_);
    // A text leaves the list only when its whole pixel rectangle lies inside the box; a text the
    // box only partly covers stays listed.
    std::erase_if(texts_, [&](const PictureText& t) { return box.contains(t.pixels); });
    update();
}

void PictureBox::print(QPointF topLeft, const QString& text) {
    const QFont font = designFont(fontName_, fontSize_, bold_);
    const QPoint at = toPixels(topLeft);
    QPainter painter(&canvas());
    painter.setFont(font);
    painter.setPen(foreColor_);
    // Metrics are taken on the canvas so that they use the same 96 dpi the text is drawn at. The
    // pen's y is the baseline, so adding the ascent puts the text's top at the point.
    const QFontMetrics metrics(font, &canvas());
    painter.drawText(at + QPoint(0, metrics.ascent()), text);
    texts_.push_back({text, topLeft, foreColor_, fontName_, fontSize_, bold_,
                      QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height()))});
    update();
}

// Pixel metrics scaled to units. For example, a 60-pixel advance at 15 units a pixel gives a width
// of 900.
QSizeF PictureBox::textSize(const QString& text) const {
    const QFontMetrics metrics(designFont(fontName_, fontSize_, bold_), &canvas());
    return QSizeF(metrics.horizontalAdvance(text), metrics.height()) * unitsPerPixel_;
}

// Filled first, so a picture smaller than the area leaves the back colour around it; a larger
// picture is cut off at the right and bottom. The listed texts are dropped with the drawing they
// were on.
void PictureBox::setImage(const QImage& picture) {
    canvas().fill(backColor_);
    QPainter(&canvas()).drawImage(0, 0, picture);
    texts_.clear();
    update();
}

// Held at zero, so a border wider than half the widget yields an empty size instead of a negative
// one.
QSize PictureBox::innerSize() const {
    return (size() - QSize(2 * border_, 2 * border_)).expandedTo(QSize(0, 0));
}

// On a size change, the old drawing is copied to the top left of a fresh back-colour image.
// Drawing therefore survives a resize: growing adds back colour, shrinking crops the right and
// bottom. image_ is mutable so that const readers such as image() and textSize() can do this.
QImage& PictureBox::canvas() const {
    const QSize inner = innerSize().expandedTo(QSize(1, 1));
    if (image_.size() != inner) {
        QImage resized = blankImage(inner, backColor_);
        QPainter(&resized).drawImage(0, 0, image_);
        image_ = resized;
    }
    return image_;
}

const QImage& PictureBox::image() const {
    return canvas();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (border_ > 0)
        qDrawShadePanel(&painter, rect(), palette(), true, border_);
    // Drawn inside the sunken panel, offset by the border width on both axes.
    painter.drawImage(border_, border_, canvas());
}

} // namespace platform::gui
