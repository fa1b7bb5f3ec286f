#pragma once
// The built program, run by a test in a working folder of its own.
#include <QProcess>

#include <string>

// Starts it in `folder` on the driver it finds itself, its start-up log on
// standard error, one message a line.
inline bool startProgram(QProcess& sondrel, const std::string& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QM40_DRIVER");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "sondrel.startup.info=true");
    env.insert("QT_MESSAGE_PATTERN", "%{message}");
    sondrel.setProcessEnvironment(env);
    sondrel.setWorkingDirectory(QString::fromStdString(folder));
    sondrel.start(SONDREL_PATH, {});
    return sondrel.waitForStarted(5000);
}
