// Beltower, the alarm receiver: the application.
#include "alarmreceiver/receiver_app.h"

#include "alarmreceiver/events_log.h"
#include "alarmreceiver/receiver_window.h"
#include "platform/gui/tray_window.h"

TKordelApp::TKordelApp() = default;
TKordelApp::~TKordelApp() = default;

void TKordelApp::InitMainWindow() {
    frame_ = std::make_unique<TSDIDecFrame>(Name);
}

void TKordelApp::ShowMainWindow() {
    platform::gui::restoreWindow(frame_.get(), platform::gui::RestoreBy::Person);
    qCInfo(lcEvents) << "show";
}
