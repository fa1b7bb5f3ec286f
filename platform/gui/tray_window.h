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

// Who brings a window back: the person, by a click on its tray icon, gives
// it the keyboard; an alert leaves the keyboard with the window in use.
enum class RestoreBy { Person, Alert };

// Makes `window` one that an alert can bring back without the keyboard: to
// be called before it is first shown, since Qt hands the attribute that
// says so to the window system only when it makes the window. Where the
// person starts or asks for it, the window is activated as well.
void leaveKeyboardWhenShown(QWidget* window);

// Shows `window` again, no longer minimised and raised; active when the
// person asked for it.
void restoreWindow(QWidget* window, RestoreBy by);

} // namespace platform::gui
