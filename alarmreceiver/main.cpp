// Beltower, the alarm event receiver: lists the alert datagrams that alert
// panels send it, one copy per desktop.
#include "alarmreceiver/events_log.h"
#include "alarmreceiver/receiver_app.h"
#include "alarmreceiver/receiver_window.h"
#include "alarmreceiver/single_instance.h"
#include "platform/exit_signals.h"
#include "platform/gui/message_box_prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    // First of all, so that no signal ends the program outright while it starts.
    platform::catchExitSignals();
    QApplication app(argc, argv);
    app.setApplicationName(TKordelApp::Name);
    // Hidden to the tray, the program runs on with no window shown.
    app.setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    if (!instance.claim())
        return 0;

    platform::gui::MessageBoxPrompts prompts;
    // The set-up may show a box (a port it cannot bind): a signal closes it
    // and waits for the window to be made.
    platform::closeOnExitSignals({});
    TKordelApp kordel;
    // From here on, also while a box of the set-up waits for the person.
    QObject::connect(&instance, &SingleInstance::showRequested, &app, [&kordel] { kordel.ShowMainWindow(); });
    kordel.InitMainWindow();
    TSDIDecFrame* frame = kordel.GetMainWindow();
    QObject::connect(frame, &TSDIDecFrame::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    // A logout or Ctrl-C closes the receiver as its Close button does.
    platform::closeOnExitSignals([frame] { frame->close(); });
    frame->show();
    // Started by the person, it takes the keyboard; datagrams later do not.
    frame->activateWindow();
    qCInfo(lcEvents) << "ready";
    return app.exec();
}
