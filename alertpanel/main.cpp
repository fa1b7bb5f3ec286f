// Rostrel, the alert panel: edits the alarm limits the driver reads and
// turns the driver's alarms into alerts.
#include "alertpanel/alert_panel_app.h"
#include "platform/gui/message_box_prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    platform::gui::MessageBoxPrompts prompts;
    TRostrelApp app;
    return app.Run();
}
