// What the tray programs' dialogs share as windows behind a tray icon.
#include "platform/gui/tray_window.h"

#include "platform/gui/x11_desktop.h"

#include <QTimer>
#include <QWidget>

namespace platform::gui {
namespace {

// A window manager answers a change of state at once; one that ignores it
// leaves the window minimised this long before it is brought back by a map,
// which may focus it.
constexpr int UnminimiseAnswerMs = 500;

void unminimise(QWidget* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

} // namespace

TrayRequest trayRequest(UINT mouseMessage) {
    switch (mouseMessage) {
    case TrayLeftButtonDown:
    case TrayLeftDoubleClick: return TrayRequest::Restore;
    case TrayRightButtonDown: return TrayRequest::Menu;
    default: return TrayRequest::None;
    }
}

void leaveKeyboardWhenShown(QWidget* window) {
    window->setAttribute(Qt::WA_ShowWithoutActivating);
}

void restoreWindow(QWidget* window, RestoreBy by) {
    // Hidden to the tray after an alert brought it back from its icon, it
    // would otherwise be mapped minimised.
    if (!window->isVisible())
        x11StartNormal(window);
    if (by == RestoreBy::Person) {
        unminimise(window);
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    // X11 window managers focus a window mapped back from its icon as if the
    // person had asked for it; the change of state leaves the focus alone.
    if (window->isMinimized() && window->isVisible() && askToUnminimise(window)) {
        QTimer::singleShot(UnminimiseAnswerMs, window, [window] {
            if (window->isMinimized())
                unminimise(window);
        });
    } else {
        unminimise(window);
    }
    window->show();
    window->raise();
}

} // namespace platform::gui
