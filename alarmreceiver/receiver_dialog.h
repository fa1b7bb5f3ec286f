#pragma once
// The receiver's dialog: the events list, its three buttons, the tray icon
// and the UDP socket whose datagrams become time-stamped lines.
#include "platform/gui/tray_icon.h"
#include "platform/gui/tray_window.h"
#include "platform/windows.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QListWidget;
class QMenu;
class QPushButton;
class QUdpSocket;

class TKordelDlgClient : public QWidget, public platform::Window {
    Q_OBJECT
public:
    static constexpr platform::UINT TrayIconId = 1;
    static constexpr int MaxDatagramSize = 255;
    // Any host may send; the list keeps the newest lines.
    static constexpr int MaxEvents = 10000;
    // Datagrams read in one turn of the event loop before the window gets its
    // turn; the rest are read in the next.
    static constexpr int MaxReadsPerTurn = 64;
    static constexpr std::uint32_t FlushIntervalMs = 20;

    explicit TKordelDlgClient(QWidget* frame);
    ~TKordelDlgClient() override;

    // Places the window, sets the captions, adds the tray icon, opens the socket.
    void SetupWindow();
    // Removes the tray icon.
    void CleanupWindow();

    void CmMinimize();
    void CmClean();
    void CmClose();
    void AddEvent(const QString& text);
    void RestoreMainWindow(platform::gui::RestoreBy by);
    void AddTrayIcon();
    void UpdateTrayTip();
    // The tray menu, beside the pointer.
    void ShowTrayMenu();
    QMenu* trayMenu() const { return trayMenu_; }
    // The tray's mouse messages: 0x200 move, 0x201 button down, 0x203 double click, 0x204 right button.
    void EvTrayNotify(platform::LPARAM mouseMessage);
    // The tray callback message "K7_TRAY_CallbackMessage".
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

    QListWidget* eventsList() const { return list101_; }
    // The bound port; nothing when the socket could not be opened.
    std::optional<std::uint16_t> port() const { return port_; }
    bool trayShown() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EvSocketNotify();
    void ReadDatagram();
    void openSocket();
    void showReadError(const QString& reason);
    void scheduleRestore();
    void flushEvents();

    QListWidget* list101_;
    QPushButton* button102_;
    QPushButton* button103_;
    QPushButton* button2_;
    QUdpSocket* socket_ = nullptr;
    std::optional<std::uint16_t> port_;
    const platform::UINT trayCallback_;
    platform::gui::TrayIcon tray_;
    QMenu* trayMenu_;
    bool restorePending_ = false;
    bool batching_ = false;
    QStringList pendingLines_;
    QTimer flushTimer_;
    // The tick count when the list last took lines.
    std::optional<std::uint32_t> lastFlush_;
};
