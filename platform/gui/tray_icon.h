#pragma once
// A window's icon in the notification area, kept the way Shell_NotifyIcon
// keeps it: added, its tip changed, deleted. A click on the icon reaches the
// window as its callback message, SendMessage(window, callbackMessage, id,
// mouse message), with the mouse messages Windows reports for a tray icon.
//
// The icon goes through QSystemTrayIcon, on the tray Qt finds when the
// first icon is made (a StatusNotifier host on the session bus, else an X11
// system tray); Qt registers the icon again by itself when that host
// restarts. Where there is no tray the icon is not shown and the program is
// told so once on stderr; when a tray host comes later its windows get
// "TaskbarCreated" (tray_host.h) and add their icons then.
//
// A right click reaches the window as WM_RBUTTONDOWN, and the window opens
// its menu itself (showTrayMenu), as the Windows programs did.
#include "platform/win_types.h"

#include <QIcon>
#include <QPoint>
#include <QString>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace platform::gui {

inline constexpr UINT TrayMouseMove = 0x200;        // WM_MOUSEMOVE: the pointer over the icon
inline constexpr UINT TrayLeftButtonDown = 0x201;   // WM_LBUTTONDOWN: a click
inline constexpr UINT TrayLeftDoubleClick = 0x203;  // WM_LBUTTONDBLCLK
inline constexpr UINT TrayRightButtonDown = 0x204;  // WM_RBUTTONDOWN: the context menu
inline constexpr UINT TrayMiddleButtonDown = 0x207; // WM_MBUTTONDOWN

// A tip holds at most 63 characters, as in the first form of the icon record.
inline constexpr int TrayTipMaxLength = 63;

class TrayIcon {
public:
    TrayIcon(HWND window, UINT id, UINT callbackMessage);
    // Deletes the icon when it is shown.
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows the icon with its tip; a second add replaces the first. False
    // when there is no tray: the windows are told when one comes.
    bool add(const QIcon& icon, const QString& tip);
    // Changes the tip of a shown icon; false when it is not shown.
    bool modifyTip(const QString& tip);
    // False when the icon was not shown.
    bool remove();

    bool shown() const { return icon_ != nullptr; }
    QString tip() const;

    // Whether a tray is there to show icons; the first time it is not, says
    // so on stderr.
    static bool trayAvailable();

private:
    void notify(UINT mouseMessage) const;

    HWND window_;
    UINT id_;
    UINT callbackMessage_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

// Where a tray menu opens: 20 pixels left of and 10 above the pointer.
inline constexpr QPoint TrayMenuOffset(-20, -10);

// Opens `menu` at the pointer, moved by TrayMenuOffset, its left edge there.
void showTrayMenu(QMenu& menu);

} // namespace platform::gui
