#pragma once
// The built program, run by a test in a working folder of its own.
#include "platform/testing/start_gate.h"

#include <QProcess>

#include <string>

// Starts it in `folder` on the driver it finds itself, its start-up log and
// its boxes on standard error, one message a line; held at `gate` when given.
inline bool startProgram(QProcess& sondrel, const std::string& folder,
                         const platform::testing::StartGate* gate = nullptr) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QM40_DRIVER");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "sondrel.startup.info=true;qm40.prompts.info=true");
    if (gate)
        env = gate->holding(env);
    env.insert("QT_MESSAGE_PATTERN", "%{message}");
    sondrel.setProcessEnvironment(env);
    sondrel.setWorkingDirectory(QString::fromStdString(folder));
    sondrel.start(SONDREL_PATH, {});
    return sondrel.waitForStarted(5000);
}
