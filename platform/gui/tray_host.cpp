// Whether a tray is on the desktop.
#include "platform/gui/tray_host.h"

#include "platform/gui/x11_desktop.h"
#include "platform/windows.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

namespace platform::gui {
namespace {

constexpr char WatcherService[] = "org.kde.StatusNotifierWatcher";
constexpr char WatcherPath[] = "/StatusNotifierWatcher";
// An X11 tray is looked for this often while none is there: X11 says
// nothing when one starts to anyone who has not asked for it.
constexpr int X11TrayPollMs = 2000;

bool statusNotifierHostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(WatcherService).value())
        return false;
    QDBusMessage get =
        QDBusMessage::createMethodCall(WatcherService, WatcherPath, "org.freedesktop.DBus.Properties", "Get");
    get << QString(WatcherService) << QString("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

bool onX11() {
    return QGuiApplication::platformName() == "xcb";
}

// Whether the selection of the X11 system tray of the default screen has an owner.
bool x11TrayOwned() {
#if QM_HAVE_XCB
    return x11SystemTrayOwned();
#else
    // Qt's own answer: a StatusNotifier host that comes later then gets no icon.
    return QSystemTrayIcon::isSystemTrayAvailable();
#endif
}

class TrayHostWatch : public QObject {
    Q_OBJECT

public:
    TrayHostWatch() : QObject(QCoreApplication::instance()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            auto* service =
                new QDBusServiceWatcher(WatcherService, bus, QDBusServiceWatcher::WatchForRegistration, this);
            connect(service, &QDBusServiceWatcher::serviceRegistered, this, &TrayHostWatch::check);
            // A watcher may come first and its host later.
            bus.connect(WatcherService, WatcherPath, WatcherService, "StatusNotifierHostRegistered", this,
                        SLOT(check()));
        }
        if (onX11()) {
            connect(&poll_, &QTimer::timeout, this, &TrayHostWatch::check);
            poll_.start(X11TrayPollMs);
        }
    }

public slots:
    void check() {
        if (!trayHostPresent())
            return;
        PostMessage(HWND_BROADCAST, RegisterWindowMessage("TaskbarCreated"), 0, 0);
        deleteLater();
    }

private:
    QTimer poll_;
};

QPointer<TrayHostWatch> watch;

} // namespace

bool trayHostPresent() {
    return statusNotifierHostRegistered() || (onX11() && x11TrayOwned());
}

void announceTrayHostWhenItComes() {
    if (!watch && QCoreApplication::instance())
        watch = new TrayHostWatch;
}

} // namespace platform::gui

#include "tray_host.moc"
