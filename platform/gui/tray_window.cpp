// What the tray programs' dialogs share as windows behind a tray icon.
#include "platform/gui/tray_window.h"

#include <QWidget>

namespace platform::gui {

TrayRequest trayRequest(UINT mouseMessage) {
    switch (mouseMessage) {
    case TrayLeftButtonDown:
    case TrayLeftDoubleClick: return TrayRequest::Restore;
    case TrayRightButtonDown: return TrayRequest::Menu;
    default: return TrayRequest::None;
    }
}

void restoreWindow(QWidget* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace platform::gui
