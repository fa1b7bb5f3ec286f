#pragma once
// The fonts of the dialog templates, designed in "MS Sans Serif" and
// "Courier New" at 8 pt.
#include "platform/gui/fonts.h"

#include <QFont>

namespace platform::gui {

// DejaVu Sans at 11 px clips captions that the templates size for MS Sans
// Serif ("Carrier level is below [db]" needs 141 px of the 117 it gets);
// DejaVu Sans Condensed at 10 px fits them all.
inline QFont msSansSerif8Font() {
    QFont font("DejaVu Sans Condensed");
    font.setPixelSize(10);
    return font;
}

// Liberation Mono in pixels, as the dialog units are. At 11 px (8 pt on a
// 96 dpi screen) its 6.6 px cell fills the templates' boxes to the last
// pixel ("16000" takes all 33 px of its display; "Resume DataLink" needs
// 99 px of its button's 88); the 6 px cell at 10 px leaves room.
inline QFont courierNew8Font() {
    QFont font(installedFamily("Courier New"));
    font.setPixelSize(10);
    return font;
}

} // namespace platform::gui
