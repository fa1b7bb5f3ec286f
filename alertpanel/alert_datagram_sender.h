#pragma once
// Sends alert lines as UDP datagrams, one at a time: the line's bytes and
// nothing else, to a host at [Settings] `port` of the settings file, read
// at each send. A host name is looked up first, without blocking the
// window; a send that would block waits until the socket can write.
// Datagrams that come while one is under way wait their turn in order.
// Failures are reported in boxes that do not hold the datagrams after them;
// none is retried.
#include <QAbstractSocket>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

class QHostInfo;
class QSocketNotifier;

// The UDP socket of one send, as the sender uses it: the system's, or a
// test's stand-in.
class DatagramSocket {
public:
    virtual ~DatagramSocket() = default;
    // To any local IPv4 address and port.
    virtual bool bind() = 0;
    // As QUdpSocket::writeDatagram: the bytes written, or -1 with error() set.
    virtual qint64 writeDatagram(const std::string& bytes, const QHostAddress& host, std::uint16_t port) = 0;
    virtual QAbstractSocket::SocketError error() const = 0;
    virtual QString errorString() const = 0;
    // Watched for room to write after a write that would block.
    virtual qintptr socketDescriptor() const = 0;
};

class AlertDatagramSender : public QObject {
    Q_OBJECT

public:
    enum SendState { Idle, Resolving, Sending };

    // Datagrams that may wait behind the one under way; a further one is
    // reported and dropped.
    static constexpr std::size_t MaxWaiting = 8;
    static constexpr int DefaultLookupTimeLimitMs = 10000;

    explicit AlertDatagramSender(QObject* parent = nullptr);
    ~AlertDatagramSender() override;

    void SendDatagram(const std::string& host, const std::string& line);

    SendState state() const { return state_; }
    std::size_t waiting() const { return waiting_.size(); }
    void setLookupTimeLimit(int ms) { lookupLimit_.setInterval(ms); }

protected:
    // Starts the lookup of a host name, which ends in EvHostInfoNotify; its id.
    virtual int startLookup(const QString& host);
    // The socket of the next send, not yet bound.
    virtual std::unique_ptr<DatagramSocket> makeSocket();
    void EvHostInfoNotify(const QHostInfo& info);

private:
    struct Datagram {
        std::string host;
        std::string line;
    };

    void sendNextWaiting();
    void start(const Datagram& datagram);
    void EvSocketNotify();
    void lookupTimedOut();
    void WriteDatagram();
    void CloseLink();
    // Closes the link, reports `reason` with the datagram it cost when there
    // is one, then goes on with the datagrams that wait.
    void endSend(const std::string& reason = {}, const char* caption = "Error");
    void report(const std::string& text, const char* caption);

    SendState state_ = Idle;
    bool written_ = true;
    std::deque<Datagram> waiting_;
    // The datagram under way, and its port when it was read.
    std::string host_;
    std::string line_;
    std::optional<std::uint16_t> port_;
    QHostAddress remote_;
    std::unique_ptr<DatagramSocket> socket_;
    std::unique_ptr<QSocketNotifier> writeReady_;
    int lookupId_ = -1;
    QTimer lookupLimit_;
};
