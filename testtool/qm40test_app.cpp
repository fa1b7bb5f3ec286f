/*
 * The constructor names the application and calls QM40testDlgClient's two message functions;
 * InitMainWindow makes the frame, shows it and sets up its client; the destructor deletes the
 * frame.
 */
#include "testtool/qm40test_app.h"

#include "testtool/qm40test_dlg_client.h"
#include "testtool/qm40test_icon.h"
#include "testtool/tsdi_dec_frame.h"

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
    frame_->show();
    frame_->client()->SetupWindow();
}
