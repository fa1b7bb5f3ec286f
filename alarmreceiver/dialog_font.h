#pragma once
// The font of the receiver's windows: the templates' "MS Sans Serif" 8 points,
// drawn with DejaVu Sans at the 11 pixels those 8 points take at 96 dpi.
#include <QFont>

inline QFont beltowerDialogFont() {
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    return font;
}
