#pragma once
// What the programs ask of an X11 desktop that Qt does not offer: to bring a
// minimised window back without focusing it, where another program's window
// stands, and whether a system tray is there. Elsewhere (offscreen, Wayland)
// there is no answer.
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace platform::gui {

// Asks the window manager to take the top-level `window` out of its
// minimised state as a change of state (EWMH), not as the map that window
// managers take as the person's wish to use it and focus. False where
// there is no X11 to ask.
bool askToUnminimise(QWidget* window);

// Makes the hidden top-level `window` map as a normal window when shown
// again. Qt marks a window that it minimised to start iconic (WM_HINTS) and
// clears the mark only when it changes the state itself, not when the window
// manager brought it back: shown again after being hidden, such a window came
// up minimised. False where there is no X11 to ask.
bool x11StartNormal(QWidget* window);

// The outer rectangle, on the root window, of the largest normal window
// titled `title` on the display, shown or not (a window hidden or minimised
// comes back where it was); nothing when there is none or no X11.
std::optional<QRect> x11WindowTitled(const QString& title);

// Whether the X11 system tray of the default screen has an owner; false
// where there is no X11.
bool x11SystemTrayOwned();

} // namespace platform::gui
