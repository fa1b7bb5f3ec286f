// The forms' fonts.
#include "platform/gui/fonts.h"

namespace platform::gui {

// The name is trimmed and then compared against the table in any letter case, and the first match
// wins: " courier new " gives "Liberation Mono". A name with no match comes back trimmed, not
// exactly as given.
QString installedFamily(const QString& designName) {
    static const struct {
        const char* design;
        const char* installed;
    } map[] = {
        {"Arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Verdana", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},   {"MS Serif", "DejaVu Serif"},
    };
    const QString name = designName.trimmed();
    for (const auto& m : map)
        if (name.compare(QLatin1String(m.design), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.installed);
    return name;
}

QFont designFont(const QString& designName, double pointSize, bool bold) {
    QFont font(installedFamily(designName));
    // A size of zero or below leaves the font at its default size.
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace platform::gui
