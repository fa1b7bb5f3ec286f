// The bench test tool's main window (TSDIDecFrame).
#include "testtool/bench_tool_window.h"

#include "testtool/bench_dialog.h"

#include <QCloseEvent>

// The client is taken over through Qt parenting, so it is deleted with the frame; the fixed size
// is read from the client, so the frame always matches the dialog.
TSDIDecFrame::TSDIDecFrame(QWidget* parent, const QString& title, QM40testDlgClient* client)
    : QWidget(parent), client_(client ? client : new QM40testDlgClient) {
    setObjectName("TSDIDecFrame");
    setWindowTitle(title);
    client_->setParent(this);
    client_->move(0, 0);
    client_->show();
    setFixedSize(client_->size());
}

void TSDIDecFrame::closeEvent(QCloseEvent* event) {
    // While holdClose() reports true the close is refused and CleanupWindow does not run; the
    // close has to come again later.
    if (client_->holdClose()) {
        event->ignore();
        return;
    }
    client_->CleanupWindow();
    event->accept();
}
