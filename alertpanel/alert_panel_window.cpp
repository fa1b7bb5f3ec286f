// The alert panel's main window (TSDIDecFrame), "Rostrel".
#include "alertpanel/alert_panel_window.h"

#include "alertpanel/alert_panel_dialog.h"
#include "platform/bus_broadcast.h"
#include "platform/gui/alert_pictures.h"
#include "platform/gui/tray_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

#include <climits>

TSDIDecFrame::TSDIDecFrame(const QString& title) : client_(new TRostrelDlgClient(this)) {
    setWindowTitle(title);
    setWindowIcon(platform::gui::alertIcon("1001"));
    platform::gui::leaveKeyboardWhenShown(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client_);
    // The dialog's controls stand where the template puts them; a smaller
    // window shows only part of them.
    client_->setMinimumSize(0, 0);
    setMinimumSize(1, 1);
    resize(TRostrelDlgClient::templateSize());
    client_->SetupWindow();
}

TSDIDecFrame::~TSDIDecFrame() = default;

void TSDIDecFrame::EvAlarm(platform::WPARAM wParam, platform::LPARAM lParam) {
    // The bus carries 64 bits: a kind that does not fit must not wrap onto a real one.
    const int kind = wParam <= static_cast<platform::WPARAM>(INT_MAX) ? static_cast<int>(wParam) : -1;
    client_->Alert(kind, static_cast<std::int32_t>(lParam));
}

void TSDIDecFrame::EvTaskbarCreated() {
    client_->AddTrayIcon();
}

platform::LRESULT TSDIDecFrame::windowProc(platform::UINT msg, platform::WPARAM wParam,
                                           platform::LPARAM lParam) {
    if (msg == platform::RegisterWindowMessage(platform::AlarmMessage))
        EvAlarm(wParam, lParam);
    else if (msg == platform::RegisterWindowMessage("TaskbarCreated"))
        EvTaskbarCreated();
    return 0;
}

void TSDIDecFrame::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}
