// The alarm receiver's one copy a desktop: a second start shows the first.
#include "alarmreceiver/single_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

class ShowObject final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.qm40.Beltower")
public:
    explicit ShowObject(SingleInstance& owner) : owner_(owner) {}

public slots:
    Q_SCRIPTABLE void Show() { emit owner_.showRequested(); }

private:
    SingleInstance& owner_;
};

constexpr int LocalTimeoutMs = 2000;

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
    if (busObject_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(ObjectPath);
        bus.unregisterService(BusName);
    }
}

QString SingleInstance::localServerName() {
    return QString("beltower-%1").arg(getuid());
}

bool SingleInstance::claim() {
    if (QDBusConnection::sessionBus().isConnected())
        return claimOnBus();
    return claimLocally();
}

bool SingleInstance::claimOnBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto object = std::make_unique<ShowObject>(*this);
    bus.registerObject(ObjectPath, object.get(), QDBusConnection::ExportScriptableSlots);
    const auto reply = bus.interface()->registerService(BusName, QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        busObject_ = std::move(object);
        return true;
    }
    bus.unregisterObject(ObjectPath);
    const QDBusMessage show = QDBusMessage::createMethodCall(BusName, ObjectPath, BusName, "Show");
    const QDBusMessage answer = bus.call(show, QDBus::Block, LocalTimeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage)
        qWarning("beltower: another copy holds %s but did not answer: %s", BusName,
                 qPrintable(answer.errorMessage()));
    return false;
}

bool SingleInstance::claimLocally() {
    const QString name = localServerName();
    {
        QLocalSocket other;
        other.connectToServer(name);
        if (other.waitForConnected(LocalTimeoutMs)) {
            other.write("Show\n");
            other.waitForBytesWritten(LocalTimeoutMs);
            other.disconnectFromServer();
            return false;
        }
    }
    // Nobody answers: a name left by a copy that died is taken over.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        qWarning("beltower: cannot listen on %s: %s", qPrintable(name), qPrintable(server_->errorString()));
        return true;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains("Show"))
                    emit showRequested();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return true;
}

#include "single_instance.moc"
