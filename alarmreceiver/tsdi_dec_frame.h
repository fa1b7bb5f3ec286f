#pragma once
// The receiver's main window: titled "Beltower", fixed to its dialog's size,
// always on top. Closing it, by the dialog's Close or by the window manager,
// removes the tray icon and ends the program.
#include <QWidget>

class TKordelDlgClient;

class TSDIDecFrame : public QWidget {
    Q_OBJECT
public:
    // Makes the dialog, which sets itself up (it may show an error box).
    explicit TSDIDecFrame(const QString& title);

    TKordelDlgClient* client() const { return client_; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TKordelDlgClient* client_;
};
