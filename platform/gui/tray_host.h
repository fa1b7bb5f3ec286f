#pragma once
// Whether a tray is on the desktop, and the announcement when one comes.
//
// A tray host is a StatusNotifier host on the session bus, or an X11 system
// tray. They are asked for here, not through Qt: Qt asks the session bus
// once and keeps the answer for the life of the process, so asking it before
// a host is there would keep a host that starts later (a desktop whose panel
// comes up late, a panel restarted) from ever getting an icon.
namespace platform::gui {

bool trayHostPresent();

// Until a tray host is there, watches for one; when it comes, posts the
// registered message "TaskbarCreated" to every top-level window of this
// process, as Windows does when its taskbar is created, so each window adds
// its icon again. A second call while watching adds nothing.
void announceTrayHostWhenItComes();

} // namespace platform::gui
