#pragma once
// A picture box of a form: a retained picture that code draws on in scale
// units (twips unless the caller picks another unit), shown inside an
// optional border. Drawing follows the forms runtime: a fore colour, a line
// width in pixels and a font by name, size and bold; lines, filled boxes and
// texts placed by their top-left corner. The texts written are listed, so
// callers and tests read the labels back without reading glyphs.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <vector>

namespace platform::gui {

struct PictureText {
    QString text;
    QPointF at; // top-left corner, scale units
    QColor color;
    QString fontName; // the design name, as set
    double fontSize;  // points
    bool bold;
    QRect pixels; // where it lies in the picture
};

class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, const QString& objectName, int borderPixels = 0);

    // 15 (twips) until changed; 1 draws in pixels.
    void setUnitsPerPixel(double units);
    double unitsPerPixel() const { return unitsPerPixel_; }

    // Outer size (W, H) with the border, and drawable size (SW, SH), in scale units.
    double outerWidth() const { return width() * unitsPerPixel_; }
    double outerHeight() const { return height() * unitsPerPixel_; }
    double scaleWidth() const { return innerSize().width() * unitsPerPixel_; }
    double scaleHeight() const { return innerSize().height() * unitsPerPixel_; }

    void setBackColor(QColor color) { backColor_ = color; }
    void setForeColor(QColor color) { foreColor_ = color; }
    QColor foreColor() const { return foreColor_; }
    // At least 1.
    void setLineWidth(int pixels);

    void setFontName(const QString& designName) { fontName_ = designName; }
    void setFontSize(double points) { fontSize_ = points; }
    void setFontBold(bool bold) { bold_ = bold; }
    const QString& fontName() const { return fontName_; }
    double fontSize() const { return fontSize_; }
    bool fontBold() const { return bold_; }

    // Paints the whole picture in the back colour and forgets the texts.
    void clear();
    // A line in the fore colour, line width wide; a one-pixel line leaves out
    // its end point, as the forms runtime does.
    void drawLine(QPointF from, QPointF to);
    // Fills the box between two corners, both included, in the fore colour;
    // corners that share an x give a stroke one line width wide (the box's
    // edge is drawn line width wide, so a wider line grows it). Texts that
    // the box covers whole leave the list.
    void fillBox(QPointF corner1, QPointF corner2);
    // Writes a text in the fore colour and font, its top-left corner at a point.
    void print(QPointF topLeft, const QString& text);
    // The box a text takes in the current font, in scale units.
    QSizeF textSize(const QString& text) const;
    // Replaces the picture by a loaded one, placed at the top left.
    void setImage(const QImage& picture);

    const std::vector<PictureText>& texts() const { return texts_; }
    // The picture, the size of the drawable area.
    const QImage& image() const;
    // The pixel of the picture that a point in scale units falls on.
    QPoint toPixels(QPointF point) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize innerSize() const;
    // The picture at the widget's present size: a hidden widget gets no
    // resize events, and callers draw before the form is shown.
    QImage& canvas() const;

    int border_;
    double unitsPerPixel_ = 15;
    mutable QImage image_;
    QColor backColor_{Qt::white};
    QColor foreColor_{Qt::black};
    int lineWidth_ = 1;
    QString fontName_{QStringLiteral("MS Sans Serif")};
    double fontSize_ = 8.25;
    bool bold_ = false;
    std::vector<PictureText> texts_;
};

} // namespace platform::gui
