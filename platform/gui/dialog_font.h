#pragma once
// The font of the dialog templates designed in "MS Sans Serif" 8 pt. DejaVu
// Sans at 11 px clips captions that the templates size for MS Sans Serif
// ("Carrier level is below [db]" needs 141 px of the 117 it gets); DejaVu
// Sans Condensed at 10 px fits them all.
#include <QFont>

namespace platform::gui {

inline QFont msSansSerif8Font() {
    QFont font("DejaVu Sans Condensed");
    font.setPixelSize(10);
    return font;
}

} // namespace platform::gui
