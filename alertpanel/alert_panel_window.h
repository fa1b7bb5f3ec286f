#pragma once
// The panel's main window: titled "Rostrel", sized to its dialog, which
// fills it. It takes the driver's alarm broadcast "Beltower" (wParam the
// alarm kind, lParam its value) and hands it to the dialog's Alert, and
// "TaskbarCreated", when a tray comes, to the dialog's AddTrayIcon. Closing
// it, by its Close button or by the window manager, ends the program
// without saving the settings.
#include "platform/windows.h"

#include <QWidget>

class TRostrelDlgClient;

class TSDIDecFrame : public QWidget, public platform::Window {
    Q_OBJECT

public:
    // Makes the dialog and sets it up.
    explicit TSDIDecFrame(const QString& title);
    ~TSDIDecFrame() override;

    TRostrelDlgClient* client() const { return client_; }

    void EvAlarm(platform::WPARAM wParam, platform::LPARAM lParam);
    void EvTaskbarCreated();

    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TRostrelDlgClient* client_;
};
