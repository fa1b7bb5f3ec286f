// The forms' image controls and picture buttons.
#include "platform/gui/picture_button.h"

#include "platform/gui/pictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::gui {

PictureImage::PictureImage(QWidget* parent, const QString& objectName) : QWidget(parent) {
    setObjectName(objectName);
}

// An unregistered name gives an invalid size, so the widget keeps its present size. The name is
// still kept, and painting then has only a null pixmap to draw, so nothing shows.
void PictureImage::setPicture(const QString& name) {
    picture_ = name;
    const QSize size = Pictures::size(name);
    if (size.isValid())
        resize(size);
    update();
}

void PictureImage::paintEvent(QPaintEvent*) {
    if (picture_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, Pictures::pixmap(picture_));
}

void PictureImage::mousePressEvent(QMouseEvent* event) {
    // Reported for every mouse button, not only the left one.
    emit mouseDown(event->button());
}

void PictureImage::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseUp(event->button());
}

// Left empty because QWidget's default handler would pass the event on as a press. The release
// that follows still emits mouseUp.
void PictureImage::mouseDoubleClickEvent(QMouseEvent*) {}

PictureButton::PictureButton(QWidget* parent, const QString& objectName, QString releasedPicture,
                             QString pressedPicture)
    : PictureImage(parent, objectName), released_(std::move(releasedPicture)),
      pressed_(std::move(pressedPicture)) {
    setPicture(released_);
    // The pressed picture shows while the mouse is down. On any release, the released picture
    // returns first, and then activated is emitted.
    connect(this, &PictureImage::mouseDown, this, [this] { setPicture(pressed_); });
    connect(this, &PictureImage::mouseUp, this, [this] {
        setPicture(released_);
        emit activated();
    });
}

} // namespace platform::gui
