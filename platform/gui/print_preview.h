#pragma once
// A one-page document in twips, drawn by operations as a print-preview
// control takes them (text at a point, line, box from the current point,
// polyline from a point list, picture at the current point), shown at a zoom
// in percent and printed through the print target. Coordinates run from the
// top-left corner inside the page margins; y may reach into the top margin.
// Text is in Arial's metric twin, the face whose widths the documents'
// blank-spaced texts were laid out for.
#include <QColor>
#include <QImage>
#include <QPolygon>
#include <QScrollArea>
#include <QString>

#include <variant>
#include <vector>

namespace platform::gui {

class PrintPreview : public QScrollArea {
public:
    struct Text {
        QPoint at;
        QString text;
        int points;
        bool bold;
        int angle; // tenths of a degree, counter-clockwise
        QColor color;
    };
    struct Line {
        QLine line;
        QColor color;
        int width; // twips
    };
    struct Box {
        QRect rect;
        QColor color;
        int width;
    };
    struct Polyline {
        QPolygon points;
        QColor color;
        int width;
    };
    struct Picture {
        QRect rect;
        QImage image;
    };
    using Item = std::variant<Text, Line, Box, Polyline, Picture>;

    // A4 portrait.
    static constexpr int PageWidth = 11906;
    static constexpr int PageHeight = 16838;

    explicit PrintPreview(QWidget* parent = nullptr, const QString& objectName = {});

    // Begins a new document, replacing the one shown, with the settings as
    // they stand (margins, pen, text).
    void StartDoc();
    void EndDoc();

    void setMargins(int left, int top, int right, int bottom);
    void setCurrentX(int x) { current_.setX(x); }
    void setCurrentY(int y) { current_.setY(y); }
    void setTextSize(int points) { textPoints_ = points; }
    void setBold(bool bold) { bold_ = bold; }
    void setTextAngle(int tenths) { angle_ = tenths; }
    void setTextColor(QColor color) { textColor_ = color; }
    QColor textColor() const { return textColor_; }
    void setPenColor(QColor color) { penColor_ = color; }
    void setPenWidth(int twips) { penWidth_ = twips; }
    void setPictureSize(int width, int height) { pictureSize_ = {width, height}; }

    void TextOut(int x, int y, const QString& text);
    void DrawLine(int x1, int y1, int x2, int y2);
    // A rectangle outline from the current point to (x, y).
    void DrawBox(int x, int y);
    // A polyline through "x y " pairs of decimal integers.
    void DrawPolyline(const QString& points);
    // The picture at the current point at the picture size set.
    void DrawPicture(const QImage& image);

    int zoom() const { return zoom_; }
    void setZoom(int percent);

    const std::vector<Item>& items() const { return items_; }
    QMargins margins() const { return margins_; }

    // Draws the document with `pixelsPerTwip` device pixels a twip, the
    // page's corner at the painter's origin.
    void paintDocument(QPainter& painter, double pixelsPerTwip) const;
    // Prints the page to the print target; false, with `error` set, when
    // printing failed.
    bool PrintDoc(const QString& documentName, QString* error = nullptr) const;
    // The page as the preview shows it.
    QImage pageImage() const;

private:
    std::vector<Item> items_;
    QMargins margins_{720, 720, 720, 720};
    QPoint current_;
    int textPoints_ = 10;
    bool bold_ = false;
    int angle_ = 0;
    QColor textColor_ = Qt::black;
    QColor penColor_ = Qt::black;
    int penWidth_ = 10;
    QSize pictureSize_;
    int zoom_ = 100;
    QWidget* page_;
};

} // namespace platform::gui
