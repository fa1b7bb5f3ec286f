#pragma once
// Datagrams arriving at a loopback port, for the sender's tests.
#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <vector>

class UdpReceiver {
public:
    // Any free port when `port` is 0.
    explicit UdpReceiver(quint16 port = 0) {
        bound_ = socket_.bind(QHostAddress::LocalHost, port);
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams())
                received.push_back(socket_.receiveDatagram().data());
        });
    }
    bool bound() const { return bound_; }
    quint16 port() const { return socket_.localPort(); }

    std::vector<QByteArray> received;

private:
    QUdpSocket socket_;
    bool bound_ = false;
};

// Whether a program of this machine listens on UDP `port`.
inline bool udpPortBound(quint16 port) {
    QFile table("/proc/net/udp");
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray wanted = ":" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0') + " ";
    return table.readAll().contains(wanted);
}
