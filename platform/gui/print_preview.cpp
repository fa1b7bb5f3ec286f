// The print preview control (PrintPreview).
#include "platform/gui/print_preview.h"

#include "platform/gui/fonts.h"
#include "platform/gui/print_target.h"
#include "platform/gui/twips.h"

#include <QPainter>
#include <QRegularExpression>

namespace platform::gui {

namespace {

// The page as the preview shows it, redrawn from the document at each paint.
class Page : public QWidget {
public:
    // Holds a reference to the preview, which owns this widget through setWidget and so outlives
    // it.
    explicit Page(const PrintPreview& preview) : preview_(preview) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        // The zoom in percent, divided by twips per pixel, gives pixels per twip. At 200 the page
        // is drawn at twice its scale at 100.
        preview_.paintDocument(p, preview_.zoom() / 100.0 / TwipsPerPixel);
    }

private:
    const PrintPreview& preview_;
};

} // namespace

PrintPreview::PrintPreview(QWidget* parent, const QString& objectName) : QScrollArea(parent) {
    setObjectName(objectName);
    setBackgroundRole(QPalette::Dark);
    // Made before setZoom, which sizes it.
    page_ = new Page(*this);
    setWidget(page_);
    setZoom(zoom_);
}

void PrintPreview::StartDoc() {
    // Only the items are dropped; margins, pen, text and current point carry over into the new
    // document.
    items_.clear();
    page_->update();
}

void PrintPreview::EndDoc() {
    page_->update();
}

void PrintPreview::setMargins(int left, int top, int right, int bottom) {
    margins_ = {left, top, right, bottom};
}

void PrintPreview::TextOut(int x, int y, const QString& text) {
    // Every item copies the settings in force when it is drawn, so later setters do not change
    // items already recorded.
    items_.push_back(Text{{x, y}, text, textPoints_, bold_, angle_, textColor_});
}

void PrintPreview::DrawLine(int x1, int y1, int x2, int y2) {
    items_.push_back(Line{QLine(x1, y1, x2, y2), penColor_, penWidth_});
}

void PrintPreview::DrawBox(int x, int y) {
    // Normalized, so the current point and (x, y) may be any two opposite corners.
    items_.push_back(Box{QRect(current_, QPoint(x, y)).normalized(), penColor_, penWidth_});
}

void PrintPreview::DrawPolyline(const QString& points) {
    // Numbers are taken in pairs, and a trailing odd number is dropped. A token that is not an
    // integer reads as 0. For example, "0 0 100 50 7" gives the points (0,0) and (100,50).
    const QStringList numbers = points.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QPolygon polygon;
    for (int i = 0; i + 1 < numbers.size(); i += 2)
        polygon << QPoint(numbers[i].toInt(), numbers[i + 1].toInt());
    items_.push_back(Polyline{polygon, penColor_, penWidth_});
}

void PrintPreview::DrawPicture(const QImage& image) {
    items_.push_back(Picture{QRect(current_, pictureSize_), image});
}

void PrintPreview::setZoom(int percent) {
    zoom_ = percent;
    // The widget takes the page's size in pixels at this zoom, so the scroll area scrolls over the
    // whole page.
    page_->resize(qRound(PageWidth * zoom_ / 100.0 / TwipsPerPixel),
                  qRound(PageHeight * zoom_ / 100.0 / TwipsPerPixel));
    page_->update();
}

void PrintPreview::paintDocument(QPainter& painter, double pixelsPerTwip) const {
    painter.save();
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    // The translate comes after the scale, so the margins are given in twips. It moves the origin
    // to the corner inside the margins; a negative y reaches into the top margin.
    painter.translate(margins_.left(), margins_.top());
    const auto pen = [&](QColor color, int width) {
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
    };
    for (const Item& item : items_) {
        if (const auto* t = std::get_if<Text>(&item)) {
            QFont font(installedFamily("Arial"));
            // Points to twips: the painter works in twips.
            font.setPixelSize(t->points * 20);
            font.setBold(t->bold);
            painter.setFont(font);
            painter.setPen(t->color);
            painter.save();
            painter.translate(t->at);
            // Qt turns clockwise for a positive angle, so the tenths are negated and divided by
            // ten. For example, 900 turns the text 90 degrees counter-clockwise.
            painter.rotate(-t->angle / 10.0);
            // Drawn at the ascent, so that the stored point is the text's top-left corner rather
            // than its baseline.
            painter.drawText(QPointF(0, QFontMetricsF(font).ascent()), t->text);
            painter.restore();
        } else if (const auto* l = std::get_if<Line>(&item)) {
            pen(l->color, l->width);
            painter.drawLine(l->line);
        } else if (const auto* b = std::get_if<Box>(&item)) {
            pen(b->color, b->width);
            painter.drawRect(QRectF(b->rect.topLeft(), QSizeF(b->rect.width(), b->rect.height())));
        } else if (const auto* pl = std::get_if<Polyline>(&item)) {
            pen(pl->color, pl->width);
            painter.drawPolyline(pl->points);
        } else if (const auto* pic = std::get_if<Picture>(&item)) {
            // The image is stretched to fill its rectangle.
            painter.drawImage(pic->rect, pic->image);
        }
    }
    painter.restore();
}

bool PrintPreview::PrintDoc(const QString& documentName, QString* error) const {
    PrintTarget target(documentName);
    QPainter* painter = target.begin();
    if (painter) {
        // The printer's origin is the printable area's corner; the document's is the page's.
        const QRect paper = QRect(QPoint(0, 0), target.pageRect().size());
        const double scale = target.pixelsPerTwip();
        const double offsetX = (PageWidth * scale - paper.width()) / 2.0;
        const double offsetY = (PageHeight * scale - paper.height()) / 2.0;
        painter->translate(-offsetX, -offsetY);
        paintDocument(*painter, scale);
        if (target.end())
            return true;
    }
    if (error)
        *error = target.error();
    return false;
}

QImage PrintPreview::pageImage() const {
    // Renders the page widget at its present size, so the image follows the zoom.
    return page_->grab().toImage();
}

} // namespace platform::gui
