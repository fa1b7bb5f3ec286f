// Rostrel, the alert panel: the application.
#include "alertpanel/alert_panel_app.h"

#include "alertpanel/alert_log.h"
#include "alertpanel/alert_panel_window.h"
#include "platform/exit_signals.h"

#include <QApplication>

TRostrelApp::TRostrelApp() {
    QApplication::setApplicationName("Rostrel");
    // The window may be hidden or minimised while the tray icon stays.
    QApplication::setQuitOnLastWindowClosed(false);
}

TRostrelApp::~TRostrelApp() = default;

void TRostrelApp::InitMainWindow() {
    frame_ = std::make_unique<TSDIDecFrame>(QApplication::applicationName());
}

int TRostrelApp::Run() {
    if (!frame_)
        InitMainWindow();
    // A logout or Ctrl-C closes the panel as its Close button does.
    platform::closeOnExitSignals([this] { frame_->close(); });
    frame_->show();
    // Started by the person, it takes the keyboard; alerts later do not.
    frame_->activateWindow();
    qCInfo(lcAlert, "started, %s", broadcasts_.connected() ? "taking alarms" : "without a session bus");
    return QApplication::exec();
}
