#pragma once
// Moves a frameless window by dragging one of its widgets: a mouse move with
// no button pressed remembers the pointer, a move with the left button alone
// moves the window by the pointer's offset from that point, so the pointer
// keeps its place on the window; other buttons do nothing. Where the window
// system does not let a program place its windows (Wayland), a left press
// hands the move to the window system.
#include <QObject>
#include <QPoint>

class QWidget;

namespace platform::gui {

class WindowDrag : public QObject {
public:
    // Drags `handle`'s top-level window; the object lives as long as `handle`.
    static WindowDrag* attach(QWidget* handle);

    // The two steps of the drag, for handlers that get the moves themselves:
    // `point` in the handle's coordinates.
    void remember(QPoint point) { remembered_ = point; }
    void dragTo(QPoint point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowDrag(QWidget* handle);

    QWidget* handle_;
    QPoint remembered_;
};

} // namespace platform::gui
