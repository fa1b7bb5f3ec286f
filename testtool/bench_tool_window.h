#pragma once
// The test tool's main window (its frame): the bench dialog as its client,
// the frame sized to it. Its close is the program's one way out, for the
// window manager and a signal alike: it goes the way of the dialog's own
// clean-up, after the set-up or any driver command that is still waiting.
#include <QWidget>

class QM40testDlgClient;

class TSDIDecFrame : public QWidget {
public:
    // Without a client the frame makes the test dialog.
    TSDIDecFrame(QWidget* parent, const QString& title, QM40testDlgClient* client = nullptr);

    QM40testDlgClient* client() const { return client_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QM40testDlgClient* client_;
};
