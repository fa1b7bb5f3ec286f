#pragma once
// The look the alert panel's and the receiver's dialogs share: the
// templates' font on the pale yellow that fills each dialog.
#include "platform/gui/dialog_font.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace platform::gui {

inline constexpr QColor AlertDialogColour(255, 225, 132);

inline void setAlertDialogLook(QWidget& dialog) {
    dialog.setFont(msSansSerif8Font());
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, AlertDialogColour);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}

} // namespace platform::gui
