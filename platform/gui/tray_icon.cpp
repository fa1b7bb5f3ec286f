// A window's icon in the notification area.
#include "platform/gui/tray_icon.h"

#include "platform/gui/tray_host.h"
#include "platform/windows.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

#include <cstdio>

namespace platform::gui {
namespace {

// Keeps the first TrayTipMaxLength (63) characters: a 70-character tip shows its first 63, a
// shorter one is unchanged.
QString cutTip(const QString& tip) {
    return tip.left(TrayTipMaxLength);
}

// Turns Qt's activation reason into the mouse message a Windows tray callback carries; Unknown
// gives 0.
UINT mouseMessageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger: return TrayLeftButtonDown;
    case QSystemTrayIcon::DoubleClick: return TrayLeftDoubleClick;
    case QSystemTrayIcon::Context: return TrayRightButtonDown;
    case QSystemTrayIcon::MiddleClick: return TrayMiddleButtonDown;
    case QSystemTrayIcon::Unknown: break;
    }
    return 0;
}

} // namespace

TrayIcon::TrayIcon(HWND window, UINT id, UINT callbackMessage)
    : window_(window), id_(id), callbackMessage_(callbackMessage) {}

TrayIcon::~TrayIcon() {
    remove();
}

// True only when a host is found here and Qt also reports a tray; the static flag keeps the stderr
// note to once a process, however many icons ask.
bool TrayIcon::trayAvailable() {
    if (trayHostPresent() && QSystemTrayIcon::isSystemTrayAvailable())
        return true;
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(
            stderr,
            "qm40: no system tray on this desktop; the program runs with its window until one comes\n");
    }
    return false;
}

bool TrayIcon::add(const QIcon& icon, const QString& tip) {
    // Removing first makes a second add replace the shown icon.
    remove();
    if (!trayAvailable()) {
        // The icon is not kept: the window adds it again when "TaskbarCreated" comes.
        announceTrayHostWhenItComes();
        return false;
    }
    icon_ = std::make_unique<QSystemTrayIcon>(icon);
    icon_->setToolTip(cutTip(tip));
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // A reason mapped to 0 reaches the window as nothing.
                         if (const UINT message = mouseMessageOf(reason))
                             notify(message);
                     });
    icon_->show();
    return true;
}

bool TrayIcon::modifyTip(const QString& tip) {
    if (!icon_)
        return false;
    icon_->setToolTip(cutTip(tip));
    return true;
}

bool TrayIcon::remove() {
    if (!icon_)
        return false;
    icon_->hide();
    icon_.reset();
    return true;
}

QString TrayIcon::tip() const {
    return icon_ ? icon_->toolTip() : QString();
}

void TrayIcon::notify(UINT mouseMessage) const {
    // The window gets its callback message with the icon's id as wParam and the mouse message as
    // lParam.
    SendMessage(window_, callbackMessage_, id_, static_cast<LPARAM>(mouseMessage));
}

void showTrayMenu(QMenu& menu) {
    // With the pointer at (500, 300), the menu opens at (480, 290).
    menu.popup(QCursor::pos() + TrayMenuOffset);
}

} // namespace platform::gui
