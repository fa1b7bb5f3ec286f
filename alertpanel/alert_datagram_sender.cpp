// The alert panel's datagram sender: alert lines over UDP.
#include "alertpanel/alert_datagram_sender.h"

#include "alertpanel/failure_text.h"
#include "alertpanel/rostrel_settings.h"
#include "platform/alert_port.h"
#include "platform/prompt.h"

#include <QHostInfo>
#include <QSocketNotifier>
#include <QUdpSocket>

#include <arpa/inet.h>

namespace {

// A dotted-decimal IPv4 address as the socket library reads one.
std::optional<QHostAddress> dottedAddress(const std::string& host) {
    // inet_aton accepts only an address literal. A zero return means the text is a host name, and
    // start then looks it up instead.
    in_addr address{};
    if (inet_aton(host.c_str(), &address) == 0)
        return std::nullopt;
    return QHostAddress(ntohl(address.s_addr));
}

// makeSocket makes one of these for each send. Every call goes straight to the QUdpSocket it owns.
class SystemDatagramSocket : public DatagramSocket {
public:
    // Port 0 lets the system choose a free local port.
    bool bind() override { return socket_.bind(QHostAddress::AnyIPv4, 0); }
    qint64 writeDatagram(const std::string& bytes, const QHostAddress& host, std::uint16_t port) override {
        return socket_.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), host, port);
    }
    QAbstractSocket::SocketError error() const override { return socket_.error(); }
    QString errorString() const override { return socket_.errorString(); }
    qintptr socketDescriptor() const override { return socket_.socketDescriptor(); }

private:
    QUdpSocket socket_;
};

} // namespace

// The timer fires once for each lookup. lookupTimedOut then ends the send if it is still
// resolving.
AlertDatagramSender::AlertDatagramSender(QObject* parent) : QObject(parent) {
    lookupLimit_.setSingleShot(true);
    lookupLimit_.setInterval(DefaultLookupTimeLimitMs);
    connect(&lookupLimit_, &QTimer::timeout, this, &AlertDatagramSender::lookupTimedOut);
}

// A lookup still running is aborted so that its answer is never delivered to this sender.
AlertDatagramSender::~AlertDatagramSender() {
    if (lookupId_ >= 0)
        QHostInfo::abortHostLookup(lookupId_);
}

void AlertDatagramSender::SendDatagram(const std::string& host, const std::string& line) {
    // The datagram under way does not count toward the limit. With MaxWaiting already queued, the
    // next one is reported together with the text it loses, and then dropped.
    if (waiting_.size() >= MaxWaiting) {
        report(failureText(std::to_string(MaxWaiting) + " alerts are waiting to be sent already.",
                           lostDatagramText(host, std::nullopt, line)),
               "Error");
        return;
    }
    // Even an idle sender queues the datagram first, so sendNextWaiting alone decides the order of
    // sending.
    waiting_.push_back({host, line});
    sendNextWaiting();
}

void AlertDatagramSender::sendNextWaiting() {
    // This loops because start can return still Idle after reporting a bad port, and the next
    // datagram must then begin. The loop stops once a send is resolving or sending.
    while (state_ == Idle && !waiting_.empty()) {
        // The datagram is copied, because pop_front destroys the front element.
        const Datagram next = waiting_.front();
        waiting_.pop_front();
        start(next);
    }
}

void AlertDatagramSender::start(const Datagram& datagram) {
    host_ = datagram.host;
    line_ = datagram.line;
    // The port is read again at every send, so an edit to the settings file applies to the next
    // datagram.
    const std::string portText = platform::readAlertPortText(rostrel::SettingsFile);
    port_ = platform::alertPortFromText(portText);
    // A bad port is reported without endSend. No socket exists yet and the state is still Idle, so
    // the caller's loop moves on.
    if (!port_) {
        report(
            failureText("The port \"" + portText + "\" of " + rostrel::SettingsFile + " is not a UDP port.",
                        lostDatagramText(host_, std::nullopt, line_)),
            "Error");
        return;
    }
    socket_ = makeSocket();
    if (!socket_->bind()) {
        const std::string reason = socket_->errorString().toStdString();
        endSend(reason);
        return;
    }
    // An empty line is never written. The send ends at once and nothing is reported.
    if (line_.empty()) {
        endSend();
        return;
    }
    // written_ false means a write is still owed. EvSocketNotify checks it before trying again.
    written_ = false;
    state_ = Resolving;
    if (const auto address = dottedAddress(datagram.host)) {
        remote_ = *address;
        state_ = Sending;
        WriteDatagram();
        return;
    }
    // The lookup id is kept so that EvHostInfoNotify can tell this lookup's answer from a stale
    // one.
    lookupId_ = startLookup(QString::fromStdString(datagram.host));
    lookupLimit_.start();
}

int AlertDatagramSender::startLookup(const QString& host) {
    return QHostInfo::lookupHost(host, this, &AlertDatagramSender::EvHostInfoNotify);
}

std::unique_ptr<DatagramSocket> AlertDatagramSender::makeSocket() {
    return std::make_unique<SystemDatagramSocket>();
}

void AlertDatagramSender::EvHostInfoNotify(const QHostInfo& info) {
    // Answers that arrive after a timeout, after the send ended, or from an earlier lookup are
    // ignored.
    if (state_ != Resolving || info.lookupId() != lookupId_)
        return;
    lookupId_ = -1;
    lookupLimit_.stop();
    if (info.error() != QHostInfo::NoError) {
        endSend(info.errorString().toStdString());
        return;
    }
    // Only the first IPv4 address is used, since the socket is bound to IPv4. A host with no IPv4
    // address ends the send with a failure.
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            remote_ = address;
            state_ = Sending;
            WriteDatagram();
            return;
        }
    }
    endSend("The host " + info.hostName().toStdString() + " has no IPv4 address.");
}

void AlertDatagramSender::lookupTimedOut() {
    if (state_ != Resolving)
        return;
    QHostInfo::abortHostLookup(lookupId_);
    lookupId_ = -1;
    // The interval is in milliseconds, so the default 10000 reads as "10 seconds".
    endSend("The host name lookup did not end within " +
            QString::number(lookupLimit_.interval() / 1000.0).toStdString() + " seconds.");
}

void AlertDatagramSender::EvSocketNotify() {
    if (state_ != Sending || written_)
        return;
    // The notifier is disabled before writing. If the write would block again, WriteDatagram
    // enables it once more.
    writeReady_->setEnabled(false);
    WriteDatagram();
}

void AlertDatagramSender::WriteDatagram() {
    const qint64 sent = socket_->writeDatagram(line_, remote_, *port_);
    // TemporaryError means the write would block. A notifier on this socket's descriptor is made
    // once per socket, because CloseLink drops it, and it retries when the socket can write.
    if (sent < 0 && socket_->error() == QAbstractSocket::TemporaryError) {
        if (!writeReady_) {
            writeReady_ =
                std::make_unique<QSocketNotifier>(socket_->socketDescriptor(), QSocketNotifier::Write);
            connect(writeReady_.get(), &QSocketNotifier::activated, this,
                    &AlertDatagramSender::EvSocketNotify);
        }
        writeReady_->setEnabled(true);
        return;
    }
    // Any other result, sent or failed, counts as written, so no retry follows.
    written_ = true;
    if (sent < 0) {
        endSend(socket_->errorString().toStdString(), "Send Failed");
        return;
    }
    endSend();
}

void AlertDatagramSender::CloseLink() {
    // The notifier is released before the socket whose descriptor it watches.
    written_ = true;
    state_ = Idle;
    lookupLimit_.stop();
    writeReady_.reset();
    socket_.reset();
}

void AlertDatagramSender::endSend(const std::string& reason, const char* caption) {
    CloseLink();
    // An empty reason means the datagram went out. A failure is reported with the host, port and
    // line of the send that just ended.
    if (!reason.empty())
        report(failureText(reason, lostDatagramText(host_, port_, line_)), caption);
    sendNextWaiting();
}

void AlertDatagramSender::report(const std::string& text, const char* caption) {
    platform::ReportFailure(DatagramFailures, text, caption);
}
