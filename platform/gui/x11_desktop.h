#pragma once
// What the programs ask of an X11 desktop that Qt does not offer: to bring a
// minimised window back without focusing it. Elsewhere (offscreen, Wayland)
// there is no answer.
class QWidget;

namespace platform::gui {

// Asks the window manager to take the top-level `window` out of its
// minimised state as a change of state (EWMH), not as the map that window
// managers take as the person's wish to use it and focus. False where
// there is no X11 to ask.
bool askToUnminimise(QWidget* window);

} // namespace platform::gui
