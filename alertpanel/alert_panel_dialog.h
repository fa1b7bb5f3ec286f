#pragma once
// The panel's dialog (template 2000): the events list with Minimize, Close
// and Configure on the left; the three alarm kinds with their limits,
// switches and destinations, and the mail account, on the right. It loads
// its settings from the settings file at set-up and writes them back on
// Minimize and when the configuration part is collapsed.
#include "alertpanel/alert_datagram_sender.h"
#include "alertpanel/alert_mail_sender.h"
#include "platform/gui/tray_icon.h"
#include "platform/gui/tray_window.h"
#include "platform/windows.h"

#include <QMenu>
#include <QWidget>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;

class TRostrelDlgClient : public QWidget, public platform::Window {
    Q_OBJECT

public:
    explicit TRostrelDlgClient(QWidget* parent);
    // Removes the tray icon.
    ~TRostrelDlgClient() override;

    // The template's size in pixels, which the frame takes.
    static QSize templateSize();

    void SetupWindow();
    void SaveSettings();
    void CmConfigure();
    void CmMinimize();
    // Restores the window; when the alarm's kind is switched on, lists the
    // alert line and sends it to the kind's host, e-mail and cell phone.
    void Alert(int kind, std::int32_t value);

    void AddTrayIcon();
    void UpdateTrayTip();
    // The tray menu, beside the pointer.
    void ShowTrayMenu();
    void RestoreMainWindow(platform::gui::RestoreBy by);
    platform::LRESULT EvTrayNotify(platform::WPARAM wParam, platform::LPARAM lParam);

    bool configuring() const { return configuring_; }
    AlertMailSender& mailSender() { return *mailer_; }
    QMenu& trayMenu() { return trayMenu_; }

    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

private:
    // The controls of one alarm kind.
    struct KindControls {
        QCheckBox* check = nullptr;
        QLineEdit* limit = nullptr;
        QSlider* slider = nullptr;
        QLineEdit* host = nullptr;
        QLineEdit* email = nullptr;
        QLineEdit* cellPhone = nullptr;
        QComboBox* gateway = nullptr;
        QLineEdit* subject = nullptr;
        QPushButton* test = nullptr;
    };

    void makeControls();
    void makeTrayMenu();
    // Gives the main window the outer size `outer`, the window manager's
    // frame included, but no taller than the dialog.
    // Sizes the window to `outer`, its frame included, with a client at most
    // `widthLimit` wide.
    void resizeFrame(QSize outer, int widthLimit = std::numeric_limits<int>::max());
    // Where the configuration's groups begin, right of the list.
    int configurationLeft() const;
    // A page step (a QAbstractSlider action) or a drag of a limit slider
    // writes its position into the limit edit; line steps (arrow keys, the
    // wheel) leave the edit as it is.
    static constexpr int ThumbTrack = -1;
    void EvLimitSlider(int kind, int action);
    void readHosts();
    // The Test buttons: switch the kind on and alert with its slider's position.
    void testKind(int kind);
    // The address pattern of the gateway chosen for the kind.
    std::string gatewayFormat(int kind) const;

    std::array<KindControls, 3> kinds_;
    QListWidget* events_ = nullptr;
    QPushButton* configure_ = nullptr;
    QLineEdit* fromUser_ = nullptr;
    QLineEdit* smtpServer_ = nullptr;
    std::array<std::string, 3> hosts_;
    bool configuring_ = true;
    platform::gui::TrayIcon tray_;
    QMenu trayMenu_;
    AlertDatagramSender sender_;
    std::unique_ptr<AlertMailSender> mailer_;
};
