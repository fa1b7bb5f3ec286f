// The alarm receiver's one copy a desktop: a second start shows the first.
#include "alarmreceiver/single_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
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

// XDG_RUNTIME_DIR when it is a folder only this user can enter: nobody else
// can put a socket there first.
QString privateRuntimeFolder() {
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!folder.startsWith('/') || lstat(folder.constData(), &info) != 0)
        return {};
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 0777) != 0700)
        return {};
    return QString::fromLocal8Bit(folder);
}

// Whether the server at the other end runs as this user: in the shared
// temporary folder anyone may listen under the name first.
bool isOwnUsers(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) ==
               0 &&
           length == sizeof peer && peer.uid == getuid();
}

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
    const QString runtime = privateRuntimeFolder();
    if (!runtime.isEmpty())
        return runtime + "/beltower";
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
            // Another user's server is no copy of ours, and its file not ours
            // to remove: this copy runs without answering later starts.
            if (!isOwnUsers(other)) {
                qWarning("beltower: another user holds %s; running without one copy per desktop",
                         qPrintable(other.fullServerName()));
                return true;
            }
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
