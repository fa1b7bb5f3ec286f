// Rostrel, the alert panel: edits the alarm limits the driver reads and
// turns the driver's alarms into alerts.
#include "alertpanel/alert_panel_app.h"
#include "platform/alarm_receiver_window.h"
#include "platform/exit_signals.h"
#include "platform/gui/message_box_prompts.h"
#include "platform/gui/x11_desktop.h"

#include <QApplication>

#include <vector>

int main(int argc, char** argv) {
    // First of all, so that no signal ends the program outright while it starts.
    platform::catchExitSignals();
    QApplication qt(argc, argv);
    platform::gui::MessageBoxPrompts prompts;
    // The receiver comes up on top with every alert it gets, and stays on
    // top: a failure box stands beside it, where it is not buried.
    prompts.keepReportsClearOf([] {
        std::vector<QRect> windows;
        if (const auto receiver = platform::gui::x11WindowTitled(platform::AlarmReceiverTitle))
            windows.push_back(*receiver);
        return windows;
    });
    TRostrelApp app;
    return app.Run();
}
