#pragma once
// A session bus of a test's own, so the broadcasts it sends reach only the
// programs it starts, and those of tests running beside it do not reach them.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace platform::testing {

class PrivateSessionBus {
public:
    PrivateSessionBus() {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!daemon_.waitForStarted(5000))
            return;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateSessionBus() {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon did not start.
    const QString& address() const { return address_; }

    // This process's session bus from now on: call it before the first use
    // of the session bus.
    void useInThisProcess() const { qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8()); }

    // The environment of a program started on this bus.
    QProcessEnvironment
    environment(QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const {
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        return env;
    }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace platform::testing
