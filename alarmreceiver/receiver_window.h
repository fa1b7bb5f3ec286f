#pragma once
// The receiver's main window: titled "Beltower", fixed to its dialog's size,
// always on top. It takes "TaskbarCreated", when a tray comes, to the
// dialog's AddTrayIcon. Closing it, by the dialog's Close or by the window
// manager, removes the tray icon and ends the program.
#include "platform/windows.h"

#include <QWidget>

class TKordelDlgClient;

class TSDIDecFrame : public QWidget, public platform::Window {
    Q_OBJECT
public:
    // Makes the dialog, which sets itself up (it may show an error box).
    explicit TSDIDecFrame(const QString& title);

    TKordelDlgClient* client() const { return client_; }

    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TKordelDlgClient* client_;
};
