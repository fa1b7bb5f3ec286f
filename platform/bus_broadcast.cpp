// Broadcast messages to the windows of every program on the desktop.
#include "platform/bus_broadcast.h"

#include "platform/windows.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QVariant>

#include <strings.h>

#include <cstdio>
#include <optional>

namespace platform {
namespace {

// The session bus, or nothing after saying once on stderr that there is none.
std::optional<QDBusConnection> sessionBus() {
    // Asked again on each call, so a missing bus gives nothing each time, while the static flag
    // lets the stderr message appear only once per process.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        return bus;
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr, "qm40: no D-Bus session bus (%s); broadcasts reach this program only\n",
                     qPrintable(bus.lastError().message()));
    }
    return std::nullopt;
}

// The message number comes from registering the name, so sender and receiver agree on a message by
// its name alone; this post reaches only this process's windows.
void postToTopLevelWindows(const std::string& name, WPARAM wParam, LPARAM lParam) {
    PostMessage(HWND_BROADCAST, RegisterWindowMessage(name), wParam, lParam);
}

} // namespace

// strcasecmp makes "beltower" or "BELTOWER" from the bus match AlarmMessage as well.
bool crossesPrograms(const std::string& name) {
    return strcasecmp(name.c_str(), AlarmMessage) == 0;
}

void broadcastToAllPrograms(const std::string& name, WPARAM wParam, LPARAM lParam) {
    // Local windows get the message first, whatever happens on the bus; without a session bus the
    // broadcast ends here.
    postToTopLevelWindows(name, wParam, lParam);
    auto bus = sessionBus();
    if (!bus)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(BroadcastPath, BroadcastInterface, BroadcastMember);
    // qulonglong and qlonglong give the D-Bus types t and x that deliver checks for; any other
    // type here would make every receiving program drop the signal.
    signal << QString::fromStdString(name) << static_cast<qulonglong>(wParam)
           << static_cast<qlonglong>(lParam);
    bus->send(signal);
}

class BusBroadcastSubscriber::Receiver : public QObject {
    Q_OBJECT

public:
    Receiver() {
        auto bus = sessionBus();
        if (!bus)
            return;
        // Signals from any sender on this path, interface and member reach deliver; an empty
        // service name sets no sender filter, so this process's own signals are dropped in deliver
        // instead.
        connected_ = bus->connect(QString(), BroadcastPath, BroadcastInterface, BroadcastMember, this,
                                  SLOT(deliver(QDBusMessage)));
        if (!connected_)
            return;
        // This connection's unique bus name, which deliver compares with each signal's sender to
        // skip broadcasts this process already posted locally.
        ownName_ = bus->baseService();
        // The match rule goes to the bus ahead of this call on the same
        // connection, so once the answer is in, the subscription is active.
        bus->call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                 "org.freedesktop.DBus", "GetId"),
                  QDBus::Block, 5000);
    }

    ~Receiver() override {
        // Only a successful connect is undone, through a fresh handle to the same session bus.
        if (connected_)
            QDBusConnection::sessionBus().disconnect(QString(), BroadcastPath, BroadcastInterface,
                                                     BroadcastMember, this, SLOT(deliver(QDBusMessage)));
    }

    bool connected() const { return connected_; }

private slots:
    void deliver(const QDBusMessage& message) {
        if (message.service() == ownName_)
            return;
        const QVariantList args = message.arguments();
        // A signal with another argument count or other argument types is dropped, not converted.
        if (args.size() != 3 || args[0].typeId() != QMetaType::QString ||
            args[1].typeId() != QMetaType::ULongLong || args[2].typeId() != QMetaType::LongLong)
            return;
        const std::string name = args[0].toString().toStdString();
        // A name that does not cross programs, such as one carrying an address in its sender's
        // process, never reaches a window from the bus.
        if (!crossesPrograms(name))
            return;
        postToTopLevelWindows(name, static_cast<WPARAM>(args[1].toULongLong()),
                              static_cast<LPARAM>(args[2].toLongLong()));
    }

private:
    bool connected_ = false;
    QString ownName_;
};

// The receiver subscribes in its constructor, so once this returns a later broadcast from another
// program is delivered.
BusBroadcastSubscriber::BusBroadcastSubscriber() : receiver_(std::make_unique<Receiver>()) {}

BusBroadcastSubscriber::~BusBroadcastSubscriber() = default;

bool BusBroadcastSubscriber::connected() const {
    return receiver_->connected();
}

} // namespace platform

#include "bus_broadcast.moc"
