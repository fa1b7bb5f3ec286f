#pragma once
// Image controls of the forms: a picture shown at its own size that reports
// the mouse, and a picture button that shows its pressed picture while the
// mouse is down and acts when it comes up.
#include <QString>
#include <QWidget>

namespace platform::gui {

class PictureImage : public QWidget {
    Q_OBJECT
public:
    PictureImage(QWidget* parent, const QString& objectName);

    // Shows the registered picture and takes its size, as an image control
    // that does not stretch its picture.
    void setPicture(const QString& name);
    // The name of the picture shown; empty when none.
    const QString& picture() const { return picture_; }

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The second press of a double click is no second mouse-down.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString picture_;
};

class PictureButton : public PictureImage {
    Q_OBJECT
public:
    PictureButton(QWidget* parent, const QString& objectName, QString releasedPicture,
                  QString pressedPicture);

signals:
    // The mouse came up after it went down on the button, wherever it is now.
    void activated();

private:
    QString released_;
    QString pressed_;
};

} // namespace platform::gui
