#pragma once
// A line control of a form: a straight line between two points given in
// twips of its parent, drawn in its border colour and width. It takes no
// mouse input, as the controls under it get the clicks.
#include <QColor>
#include <QLine>
#include <QWidget>

class QPainter;

namespace platform::gui {

class LineShape : public QWidget {
public:
    LineShape(QWidget* parent, const QString& objectName, QLine endsInTwips, int widthPixels, QColor color);

    void setEnds(QLine endsInTwips);
    QLine ends() const { return ends_; }

    void setBorderColor(QColor color);
    QColor borderColor() const { return color_; }

    // Leaves the drawing of the line to its parent, whose paint event calls
    // drawChildLines: where several lines move over one picture, the parent
    // paints once instead of once for each line crossing the change. The
    // line stays a child, hidden; a change repaints the parent where the
    // line was and where it is.
    void drawnByParent();
    // Draws, in `parent`'s coordinates and in their stacking order, the
    // lines among its children that leave their drawing to it.
    static void drawChildLines(QPainter& painter, const QWidget& parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The line's box in its parent, with room for its width.
    QRect box() const;
    void draw(QPainter& painter, QPoint origin) const;
    // A change of the line: the widget moves, or the parent repaints.
    void changed(const QRect& before);

    QLine ends_;
    int width_;
    QColor color_;
    bool drawnByParent_ = false;
};

} // namespace platform::gui
