#pragma once
// The pictures of the alert panel's resources, drawn in code: the program
// icon "1001" (a bell, drawn at 64 x 64 and scaled for 16 and 32), the tray
// icon "1002" (16 x 16) and the banner "202" across the top of its dialog
// (702 x 17).
#include <QIcon>

namespace platform::gui {

// Registers the three with Pictures; a second call changes nothing.
void addAlertPictures();

// An icon of a registered picture (registering the alert pictures first).
QIcon alertIcon(const char* name);

} // namespace platform::gui
