/*
 * The panel's main window holds the dialog client edge to edge and opens at the template's size. A
 * registered "Beltower" window message is passed to the client as an alert, and closing the window
 * ends the application.
 */
#include "alertpanel/t_sdi_dec_frame.h"

#include "alertpanel/t_rostrel_dlg_client.h"
#include "platform/gui/alert_pictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

TSDIDecFrame::TSDIDecFrame(const QString& title) : client_(new TRostrelDlgClient(this)) {
    setWindowTitle(title);
    setWindowIcon(platform::gui::alertIcon("1001"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client_);
    // The dialog's controls stand where the template puts them; a smaller
    // window shows only part of them.
    client_->setMinimumSize(0, 0);
    // Both minimums are lowered so the user can shrink the window below the template size; the
    // client then shrinks along with it.
    setMinimumSize(1, 1);
    resize(TRostrelDlgClient::templateSize());
    client_->SetupWindow();
}

TSDIDecFrame::~TSDIDecFrame() = default;

void TSDIDecFrame::EvAlarm(platform::WPARAM wParam, platform::LPARAM lParam) {
    client_->Alert(static_cast<int>(wParam), static_cast<std::int32_t>(lParam));
}

platform::LRESULT TSDIDecFrame::windowProc(platform::UINT msg, platform::WPARAM wParam,
                                           platform::LPARAM lParam) {
    // The message number is looked up by name on each call. Any other message is ignored, and 0 is
    // returned either way.
    if (msg == platform::RegisterWindowMessage("Beltower"))
        EvAlarm(wParam, lParam);
    return 0;
}

void TSDIDecFrame::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closing the panel's window quits the whole application rather than just hiding it.
    QCoreApplication::quit();
}
