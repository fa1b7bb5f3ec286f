// Moving a frameless window by dragging one of its widgets.
#include "platform/gui/window_drag.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace platform::gui {

// The handle becomes the parent, so Qt deletes this object along with the handle. Mouse tracking
// is needed because moves with no button pressed are what set the remembered point.
WindowDrag::WindowDrag(QWidget* handle) : QObject(handle), handle_(handle) {
    handle->setMouseTracking(true);
    handle->installEventFilter(this);
}

WindowDrag* WindowDrag::attach(QWidget* handle) {
    return new WindowDrag(handle);
}

void WindowDrag::dragTo(QPoint point) {
    QWidget* window = handle_->window();
    // The window moves by the pointer's offset from the remembered point. For example, remembered
    // (10,5) and a move to (14,3) shift the window by (4,-2). The handle moves with the window, so
    // the pointer is back at (10,5) in handle coordinates and the next move measures from there
    // again.
    window->move(window->pos() + (point - remembered_));
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != handle_)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // On Wayland the compositor moves the window itself. The press still returns false, so the
        // handle gets it too.
        if (mouse->button() == Qt::LeftButton && QGuiApplication::platformName() == "wayland" &&
            handle_->window()->windowHandle())
            handle_->window()->windowHandle()->startSystemMove();
        return false;
    }
    if (event->type() != QEvent::MouseMove)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint point = mouse->position().toPoint();
    // Both tests compare the whole button set, so left plus any other button neither remembers nor
    // drags.
    if (mouse->buttons() == Qt::NoButton)
        remember(point);
    else if (mouse->buttons() == Qt::LeftButton)
        dragTo(point);
    return false;
}

} // namespace platform::gui
