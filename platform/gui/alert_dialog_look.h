#pragma once
// The look the alert panel's and the receiver's dialogs share: the
// templates' font on the pale yellow that fills each dialog.
#include "platform/gui/dialog_font.h"
#include "platform/gui/form_controls.h"

#include <QColor>
#include <QWidget>

namespace platform::gui {

inline constexpr QColor AlertDialogColour(255, 225, 132);

inline void setAlertDialogLook(QWidget& dialog) {
    dialog.setFont(msSansSerif8Font());
    fillBackground(&dialog, AlertDialogColour);
}

} // namespace platform::gui
