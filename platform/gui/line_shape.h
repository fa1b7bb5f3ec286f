#pragma once
// A line control of a form: a straight line between two points given in
// twips of its parent, drawn in its border colour and width. It takes no
// mouse input, as the controls under it get the clicks.
#include <QColor>
#include <QLine>
#include <QWidget>

namespace platform::gui {

class LineShape : public QWidget {
public:
    LineShape(QWidget* parent, const QString& objectName, QLine endsInTwips, int widthPixels, QColor color);

    void setEnds(QLine endsInTwips);
    QLine ends() const { return ends_; }

    void setBorderColor(QColor color);
    QColor borderColor() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLine ends_;
    int width_;
    QColor color_;
};

} // namespace platform::gui
