// SetTopMost, which keeps the session editor above the other windows.
#include "analyzer/tools/window_control_apis.h"

#include <QWidget>

void SetTopMost(QWidget& window, bool topMost) {
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topMost)
        return;
    // Changing a window's flags hides it and may forget its place.
    const bool shown = window.isVisible();
    const QRect place = window.geometry();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    window.setGeometry(place);
    if (shown)
        window.show();
}
