// The alarm receiver's main window (TSDIDecFrame), "Beltower".
#include "alarmreceiver/receiver_window.h"

#include "alarmreceiver/receiver_dialog.h"
#include "alarmreceiver/receiver_icon.h"
#include "platform/gui/tray_window.h"

#include <QCloseEvent>

// A top-level window with minimise and close buttons, no maximise button, kept above other
// windows; its fixed size is copied from the dialog before the dialog sets itself up.
TSDIDecFrame::TSDIDecFrame(const QString& title)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint),
      client_(new TKordelDlgClient(this)) {
    setWindowTitle(title);
    setWindowIcon(kordelIcon());
    platform::gui::leaveKeyboardWhenShown(this);
    setFixedSize(client_->size());
    client_->SetupWindow();
}

// A tray that appears anew gets the icon again; every message returns 0.
platform::LRESULT TSDIDecFrame::windowProc(platform::UINT msg, platform::WPARAM, platform::LPARAM) {
    if (msg == platform::RegisterWindowMessage("TaskbarCreated"))
        client_->AddTrayIcon();
    return 0;
}

// The dialog's cleanup runs before the close is accepted and closed is emitted.
void TSDIDecFrame::closeEvent(QCloseEvent* event) {
    client_->CleanupWindow();
    event->accept();
    emit closed();
}
