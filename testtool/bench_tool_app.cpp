// QM40test, the bench test tool: the application.
#include "testtool/bench_tool_app.h"

#include "platform/exit_signals.h"
#include "testtool/bench_dialog.h"
#include "testtool/bench_tool_icon.h"
#include "testtool/bench_tool_window.h"

#include <QLoggingCategory>

// Off unless asked for (QT_LOGGING_RULES=qm40test.startup.info=true).
Q_LOGGING_CATEGORY(lcStartup, "qm40test.startup", QtWarningMsg)

QM40testApp::QM40testApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("QM40test");
    QM40testDlgClient::newFrequencyMessage();
    QM40testDlgClient::spectrumDataMessage();
}

QM40testApp::~QM40testApp() {
    delete frame_;
}

void QM40testApp::InitMainWindow() {
    frame_ = new TSDIDecFrame(nullptr, applicationName());
    frame_->setWindowIcon(qm40testIcon());
    // A logout or Ctrl-C closes the window as the window manager would,
    // so the log is written out and closed.
    platform::closeOnExitSignals([this] { frame_->close(); });
    frame_->show();
    qCInfo(lcStartup) << "setting up";
    frame_->client()->SetupWindow();
    qCInfo(lcStartup) << "set up";
}
