// Rostrel, the alert panel: edits the alarm limits the driver reads and
// turns the driver's alarms into alerts.
#include "alertpanel/alert_panel_app.h"
#include "platform/exit_signals.h"
#include "platform/gui/message_box_prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    // First of all, so that no signal ends the program outright while it starts.
    platform::catchExitSignals();
    QApplication qt(argc, argv);
    platform::gui::MessageBoxPrompts prompts;
    TRostrelApp app;
    return app.Run();
}
