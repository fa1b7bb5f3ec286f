#pragma once
// A program a test starts and reads; killed if still running at the end.
#include "platform/testing/tied_to_test.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <csignal>
#include <string>

namespace platform::testing {

class ChildProgram {
public:
    // With `mergeErrors` its standard error reads as part of its output.
    ChildProgram(const QString& path, const QStringList& args,
                 const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                 bool mergeErrors = false, const QString& workingDirectory = QString()) {
        process_.setProcessEnvironment(env);
        if (mergeErrors)
            process_.setProcessChannelMode(QProcess::MergedChannels);
        if (!workingDirectory.isEmpty())
            process_.setWorkingDirectory(workingDirectory);
        process_.setChildProcessModifier([test = getpid()] { tieToTest(test); });
        process_.start(path, args);
        started_ = process_.waitForStarted(5000);
    }
    ~ChildProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool started() const { return started_; }

    // Reads standard output until it holds `text` or `ms` pass.
    bool waitFor(const std::string& text, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (out().find(text) == std::string::npos) {
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
                return out().find(text) != std::string::npos;
            process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        }
        return true;
    }

    // Whether it ended by itself with exit code 0 within 10 s (or already had, under an event loop).
    bool finish() {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(10000))
            return false;
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

    bool sendSignal(int signalNumber) {
        return process_.state() == QProcess::Running &&
               ::kill(static_cast<pid_t>(process_.processId()), signalNumber) == 0;
    }

    // What it printed so far (an event loop running meanwhile takes its output too).
    const std::string& out() {
        out_ += process_.readAllStandardOutput().toStdString();
        return out_;
    }
    std::string err() { return process_.readAllStandardError().toStdString(); }
    bool running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
    bool started_ = false;
    std::string out_;
};

} // namespace platform::testing
