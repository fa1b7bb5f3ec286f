#pragma once
// The test side of a tray host on the session bus: starts the fake
// StatusNotifierWatcher (QM_FAKE_SNI_WATCHER, the program of
// platform/gui/tests), learns the bus name of each icon that registers, and
// speaks to an icon as a tray host would: its tooltip, a click, a right click.
// Every call pumps this thread's events while it waits, so the icon may live
// in this process or in another.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::gui::testing {

inline constexpr char StatusNotifierItemPath[] = "/StatusNotifierItem";
inline constexpr char StatusNotifierItemInterface[] = "org.kde.StatusNotifierItem";

// Runs this thread's events until `done` holds or `ms` pass; false on time-out.
template <class Condition> bool pumpEventsUntil(Condition done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The reply of a method call on the session bus, or nothing on an error or time-out.
inline std::optional<QDBusMessage> callOnBus(const QDBusMessage& call, int ms = 5000) {
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, ms);
    if (!pumpEventsUntil([&] { return pending.isFinished(); }, ms + 1000) || pending.isError())
        return std::nullopt;
    return pending.reply();
}

class FakeStatusNotifierWatcher {
public:
    FakeStatusNotifierWatcher() = default;
    ~FakeStatusNotifierWatcher() { stop(); }
    FakeStatusNotifierWatcher(const FakeStatusNotifierWatcher&) = delete;
    FakeStatusNotifierWatcher& operator=(const FakeStatusNotifierWatcher&) = delete;

    // Starts it and waits until it owns its bus name; without a host, it
    // says none is there until registerHost.
    bool start(bool withHost = true) {
        stop();
        out_.clear();
        seen_ = 0;
        process_.start(QStringLiteral(QM_FAKE_SNI_WATCHER),
                       withHost ? QStringList{} : QStringList{QStringLiteral("--no-host")});
        return process_.waitForStarted(5000) && waitForLine("ready").has_value();
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(5000);
    }

    // A tray host registers with the watcher, as a desktop's panel does when it starts.
    bool registerHost() {
        QDBusMessage call =
            QDBusMessage::createMethodCall("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                           "org.kde.StatusNotifierWatcher", "RegisterStatusNotifierHost");
        call << QStringLiteral("org.kde.StatusNotifierHost-test");
        return callOnBus(call).has_value();
    }

    // The bus name of the next icon that registers, or nothing within `ms`.
    std::optional<QString> nextItem(int ms = 5000) {
        auto line = waitForLine("item ", ms);
        if (!line)
            return std::nullopt;
        return line->mid(5);
    }

private:
    // The next unread line starting with `prefix`, skipping others.
    std::optional<QString> waitForLine(const QString& prefix, int ms = 5000) {
        QDeadlineTimer deadline(ms);
        for (;;) {
            out_ += QString::fromUtf8(process_.readAllStandardOutput());
            const QStringList lines = out_.split('\n');
            // The last piece is an unfinished line.
            while (seen_ < lines.size() - 1) {
                const QString line = lines[seen_++];
                if (line.startsWith(prefix))
                    return line;
            }
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
                return std::nullopt;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            process_.waitForReadyRead(20);
        }
    }

    QProcess process_;
    QString out_;
    qsizetype seen_ = 0;
};

// A property of the icon at `service`, or nothing.
inline std::optional<QVariant> trayItemProperty(const QString& service, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, StatusNotifierItemPath,
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << QString(StatusNotifierItemInterface) << name;
    auto reply = callOnBus(get);
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    return reply->arguments().first().value<QDBusVariant>().variant();
}

// The title of the icon's tooltip (icon name, icon pixmaps, title, text).
inline std::optional<QString> trayToolTipTitle(const QString& service) {
    auto value = trayItemProperty(service, "ToolTip");
    if (!value || !value->canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = value->value<QDBusArgument>();
    QString iconName, title, text;
    arg.beginStructure();
    arg >> iconName;
    arg.beginArray();
    while (!arg.atEnd()) {
        int width = 0, height = 0;
        QByteArray pixels;
        arg.beginStructure();
        arg >> width >> height >> pixels;
        arg.endStructure();
    }
    arg.endArray();
    arg >> title >> text;
    arg.endStructure();
    return title;
}

// The host's left click on the icon.
inline bool activateTrayItem(const QString& service, int x = 10, int y = 10) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, StatusNotifierItemPath,
                                                       StatusNotifierItemInterface, "Activate");
    call << x << y;
    return callOnBus(call).has_value();
}

// The host's right click on the icon: the program opens its own menu.
inline bool contextMenuTrayItem(const QString& service, int x = 10, int y = 10) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, StatusNotifierItemPath,
                                                       StatusNotifierItemInterface, "ContextMenu");
    call << x << y;
    return callOnBus(call).has_value();
}

} // namespace platform::gui::testing
