#pragma once
// What the alert panel's and the receiver's dialogs share as the windows
// behind a tray icon: the callback message their icons report on, what a
// click on the icon asks of the window, and bringing the main window back.
#include "platform/gui/tray_icon.h"

class QWidget;

namespace platform::gui {

// The registered message name of the tray icons' callback.
inline constexpr const char* TrayCallbackMessageName = "K7_TRAY_CallbackMessage";

enum class TrayRequest { None, Restore, Menu };

// A click or a double click brings the window back; a right click opens its menu.
TrayRequest trayRequest(UINT mouseMessage);

// Shows `window` again, no longer minimised, raised and active.
void restoreWindow(QWidget* window);

} // namespace platform::gui
