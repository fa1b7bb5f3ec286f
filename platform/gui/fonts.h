#pragma once
// The forms were designed with Windows fonts; each maps to an installed
// family with matching metrics where one exists.
#include <QFont>
#include <QString>

namespace platform::gui {

// The installed family that stands for a design font name (any letter case);
// a name without a stand-in is returned as it is.
QString installedFamily(const QString& designName);

// A font by its design name and size in points.
QFont designFont(const QString& designName, double pointSize, bool bold = false);

} // namespace platform::gui
