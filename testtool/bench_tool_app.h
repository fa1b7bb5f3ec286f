#pragma once
// The test tool's application: registers the driver's window messages and
// makes the main frame.
#include <QApplication>

class TSDIDecFrame;

class QM40testApp : public QApplication {
public:
    QM40testApp(int& argc, char** argv);
    ~QM40testApp() override;

    // Makes the frame with its test dialog and shows it; the dialog's
    // set-up runs here and may end the process.
    void InitMainWindow();

private:
    TSDIDecFrame* frame_ = nullptr;
};

inline constexpr const char* QM40testVersion = "QM40test 3.0";
