// Beltower, the alarm receiver: the application.
#include "alarmreceiver/receiver_app.h"

#include "alarmreceiver/events_log.h"
#include "alarmreceiver/receiver_window.h"
#include "platform/gui/tray_window.h"

#include <QApplication>

TKordelApp::TKordelApp() = default;
TKordelApp::~TKordelApp() = default;

void TKordelApp::InitMainWindow() {
    frame_ = std::make_unique<TSDIDecFrame>(Name);
}

void TKordelApp::ShowMainWindow() {
    // While the window is made, the box of its set-up is what there is to show.
    QWidget* window = frame_ ? frame_.get() : QApplication::activeModalWidget();
    if (window)
        platform::gui::restoreWindow(window, platform::gui::RestoreBy::Person);
    qCInfo(lcEvents) << "show";
}
