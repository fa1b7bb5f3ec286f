#pragma once
// A window's icon in the notification area, kept the way Shell_NotifyIcon
// keeps it: added, its tip changed, deleted. A click on the icon reaches the
// window as its callback message, SendMessage(window, callbackMessage, id,
// mouse message), with the mouse messages Windows reports for a tray icon.
//
// The icon goes through QSystemTrayIcon. Qt takes the tray it finds when the
// first icon is made (a StatusNotifier host on the session bus, else an X11
// system tray) and registers again by itself when that host restarts. Where
// there is no tray the icon is not shown: the program is told so once on
// stderr and goes on with its window.
#include "platform/win_types.h"

#include <QIcon>
#include <QString>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace platform::gui {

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

    // Shows the icon with its tip and, when given, its menu (not owned; the
    // tray shows it on a right click). A second add replaces the first.
    // False when there is no tray.
    bool add(const QIcon& icon, const QString& tip, QMenu* menu = nullptr);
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

} // namespace platform::gui
