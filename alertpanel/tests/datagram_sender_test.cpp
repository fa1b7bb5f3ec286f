// The alert datagram: one UDP datagram of the line's bytes to the kind's
// host at the settings file's port, one send at a time.
#include "alertpanel/alert_datagram_sender.h"
#include "alertpanel/failure_text.h"
#include "alertpanel/tests/udp_receiver.h"
#include "platform/testing/pump_until.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"

#include <QDir>
#include <QProcess>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <utility>

namespace {

using platform::testing::pumpUntil;

// 61 bytes long; the tests check both its bytes and its size.
const char* const Line = " 9:05 Silence detected for 45 seconds (max value is 30 secs.)";

// Each test gets a fresh temporary folder as its working folder, with a rostrel.INI there whose
// port is the receiver's. TearDown restores the previous working folder so later tests do not run
// in a removed one.
class DatagramSender : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
        ASSERT_TRUE(receiver.bound());
        setPort(std::to_string(receiver.port()));
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    // Overwrites the whole settings file, leaving just the port key.
    void setPort(const std::string& port) { dir.write("rostrel.INI", "[Settings]\r\nport=" + port + "\r\n"); }
    // Pumps events until at least `count` datagrams arrive; false if the time runs out first.
    bool arrived(std::size_t count, std::uint32_t ms = 5000) {
        return pumpUntil([&] { return receiver.received.size() >= count; }, ms);
    }

    platform::testing::TempDir dir;
    platform::testing::ScriptedPrompts prompts;
    UdpReceiver receiver;
    // Constructed after the settings file is written in SetUp? No: it is built with the fixture,
    // but it reads the port only at each send, so SetUp's file is the one used.
    AlertDatagramSender sender;

private:
    QString previous_;
};

TEST_F(DatagramSender, DottedHostSendsTheLineBytesAtOnce) {
    // socat keeps exactly one datagram.
    QProcess socat;
    // One past the receiver's port, so socat and the receiver never share a port.
    const QString port = QString::number(receiver.port() + 1);
    setPort(port.toStdString());
    socat.start("socat", {"-u", "UDP4-RECVFROM:" + port + ",bind=127.0.0.1",
                          "OPEN:" + QString::fromStdString(dir.file("d.bin")) + ",creat"});
    ASSERT_TRUE(socat.waitForStarted());
    // Without this wait, the datagram could go out before socat listens and be lost.
    ASSERT_TRUE(pumpUntil([&] { return udpPortBound(port.toUShort()); }));
    sender.SendDatagram("127.0.0.1", Line);
    // A dotted address needs no lookup, so the datagram is written before SendDatagram returns and
    // the sender is already Idle.
    EXPECT_EQ(sender.state(), AlertDatagramSender::Idle);
    ASSERT_TRUE(socat.waitForFinished(5000));
    EXPECT_EQ(dir.read("d.bin"), Line);
    // 61 bytes: no terminator or newline is added to the line.
    EXPECT_EQ(dir.read("d.bin").size(), 61u);
    EXPECT_TRUE(prompts.seen.empty());
}

TEST_F(DatagramSender, HostNameSendsAfterItsLookupAndAlertsDuringItWaitInOrder) {
    sender.SendDatagram("localhost", "first");
    // "localhost" needs a lookup, so the first datagram waits in Resolving.
    EXPECT_EQ(sender.state(), AlertDatagramSender::Resolving);
    sender.SendDatagram("localhost", "second");
    sender.SendDatagram("127.0.0.1", "third");
    // The dotted third alert also waits; it must not overtake the two ahead of it, and all three
    // arrive in call order.
    EXPECT_EQ(sender.waiting(), 2u);
    ASSERT_TRUE(arrived(3));
    EXPECT_EQ(receiver.received, (std::vector<QByteArray>{"first", "second", "third"}));
    EXPECT_TRUE(pumpUntil([&] { return sender.state() == AlertDatagramSender::Idle; }));
    EXPECT_TRUE(prompts.seen.empty());
}

// A lookup that cannot end used to keep every later datagram out.
TEST_F(DatagramSender, EightWaitBehindALookupAndANinthIsReported) {
    sender.SendDatagram("localhost", "0");
    // "0" holds the lookup, "1" to "8" fill the eight waiting places, and "9" is refused with a
    // single Error box and never arrives.
    for (int i = 1; i <= 9; ++i)
        sender.SendDatagram("127.0.0.1", std::to_string(i));
    EXPECT_EQ(sender.waiting(), 8u);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].caption, "Error");
    EXPECT_NE(prompts.seen[0].text.find("8 alerts are waiting"), std::string::npos) << prompts.seen[0].text;
    ASSERT_TRUE(arrived(9));
    std::vector<QByteArray> expected;
    for (int i = 0; i <= 8; ++i)
        expected.push_back(QByteArray::number(i));
    EXPECT_EQ(receiver.received, expected);
}

// No DNS server is asked: Qt refuses these names itself.
TEST_F(DatagramSender, UnknownHostIsReportedAndTheNextAlertSends) {
    for (const char* host : {"   ", "no such host"}) {
        // "   " and "no such host" both fail their lookup; each gives one box and leaves the
        // sender Idle for the next alert.
        prompts.seen.clear();
        sender.SendDatagram(host, "lost");
        ASSERT_TRUE(pumpUntil([&] { return !prompts.seen.empty(); })) << host;
        EXPECT_EQ(prompts.seen[0].caption, "Error");
        EXPECT_FALSE(prompts.seen[0].text.empty());
        EXPECT_EQ(sender.state(), AlertDatagramSender::Idle);
    }
    sender.SendDatagram("127.0.0.1", "next");
    ASSERT_TRUE(arrived(1));
    EXPECT_EQ(receiver.received, std::vector<QByteArray>{"next"});
}

// A failure's box used to hold every later datagram until someone pressed OK.
TEST_F(DatagramSender, LaterDatagramsGoOutWhileAFailuresBoxIsOpenAndOneBoxCountsTheFailures) {
    // Boxes stay open, as if nobody pressed OK; the sender must go on regardless.
    prompts.keepReportsOpen = true;
    sender.SendDatagram("no such host", "first lost");
    sender.SendDatagram("127.0.0.1", "sent");
    sender.SendDatagram("no such host", "second lost");
    sender.SendDatagram("127.0.0.1", "sent too");
    ASSERT_TRUE(arrived(2));
    EXPECT_EQ(receiver.received, (std::vector<QByteArray>{"sent", "sent too"}));
    ASSERT_TRUE(pumpUntil([&] { return prompts.seen.size() == 2; }));
    EXPECT_TRUE(prompts.reportShown(DatagramFailures));
    const std::string port = std::to_string(receiver.port());
    const std::string& first = prompts.seen[0].text;
    // The port in the text is the one from the settings file, and the lost line follows after a
    // colon and a line break.
    EXPECT_NE(first.find("\n\nThe alert was not sent to no such host, UDP port " + port + ":\nfirst lost"),
              std::string::npos)
        << first;
    const std::string& counted = prompts.seen[1].text;
    // The second report repeats the first box's text in full and adds the count below it.
    EXPECT_EQ(counted.substr(0, first.size()), first);
    EXPECT_NE(counted.find("One more failure followed"), std::string::npos) << counted;
    EXPECT_NE(counted.find("second lost"), std::string::npos) << counted;
}

// A lookup that never ends, as with a name server that does not answer.
class StalledLookupSender : public AlertDatagramSender {
protected:
    // Returns a lookup id whose result never comes, so only the time limit can end the lookup.
    int startLookup(const QString&) override { return 4242; }
};

// Such a lookup used to hold the sender in Resolving for good, every later
// datagram dropped.
TEST_F(DatagramSender, LookupPastItsTimeLimitIsReportedAndTheNextSends) {
    StalledLookupSender stalled;
    // 200 ms, shown in the box as "0.2 seconds".
    stalled.setLookupTimeLimit(200);
    stalled.SendDatagram("slow.example.test", "lost");
    stalled.SendDatagram("127.0.0.1", "next");
    // Right after both calls, the lookup is still pending and "next" waits behind it until the
    // limit drops "lost".
    EXPECT_EQ(stalled.state(), AlertDatagramSender::Resolving);
    ASSERT_TRUE(arrived(1));
    EXPECT_EQ(receiver.received, std::vector<QByteArray>{"next"});
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].caption, "Error");
    EXPECT_NE(prompts.seen[0].text.find("did not end within 0.2 seconds"), std::string::npos)
        << prompts.seen[0].text;
    EXPECT_NE(prompts.seen[0].text.find("The alert was not sent to slow.example.test"), std::string::npos)
        << prompts.seen[0].text;
    EXPECT_NE(prompts.seen[0].text.find("lost"), std::string::npos) << prompts.seen[0].text;
}

// The system's socket behind scripted failures of its first writes.
class ScriptedSocket : public DatagramSocket {
public:
    // One scripted failure: the error code and the text that error() and errorString() report for
    // that write.
    struct Failure {
        QAbstractSocket::SocketError error;
        QString text;
    };

    // `writes` is shared by reference with the sender, so the test can count every attempt,
    // including the failed ones.
    ScriptedSocket(std::deque<Failure> failures, int& writes)
        : failures_(std::move(failures)), writes_(writes) {}

    // Any IPv4 address, on a port the system picks.
    bool bind() override { return socket_.bind(QHostAddress::AnyIPv4, 0); }
    qint64 writeDatagram(const std::string& bytes, const QHostAddress& host, std::uint16_t port) override {
        ++writes_;
        // Cleared on each write, so error() and errorString() describe only the latest write.
        failure_.reset();
        // While failures remain, a write fails with the next one and sends nothing; after that,
        // writes go to the real socket.
        if (!failures_.empty()) {
            failure_ = failures_.front();
            failures_.pop_front();
            return -1;
        }
        return socket_.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), host, port);
    }
    QAbstractSocket::SocketError error() const override {
        return failure_ ? failure_->error : socket_.error();
    }
    QString errorString() const override { return failure_ ? failure_->text : socket_.errorString(); }
    qintptr socketDescriptor() const override { return socket_.socketDescriptor(); }

private:
    QUdpSocket socket_;
    std::deque<Failure> failures_;
    std::optional<Failure> failure_;
    int& writes_;
};

// Gives its next socket the scripted failures.
class ScriptedSender : public AlertDatagramSender {
public:
    // Handed over with std::exchange and left empty, so only the first socket the sender makes
    // gets the failures.
    std::deque<ScriptedSocket::Failure> failures;
    int writes = 0;

protected:
    std::unique_ptr<DatagramSocket> makeSocket() override {
        return std::make_unique<ScriptedSocket>(std::exchange(failures, {}), writes);
    }
};

// TemporaryError stands for a write that would block, which the sender retries.
const ScriptedSocket::Failure WouldBlock{QAbstractSocket::TemporaryError, "Resource temporarily unavailable"};

TEST_F(DatagramSender, AWriteThatWouldBlockIsWrittenOnceTheSocketCanWrite) {
    ScriptedSender blocked;
    blocked.failures = {WouldBlock, WouldBlock};
    blocked.SendDatagram("127.0.0.1", Line);
    // After the first failed write, the sender waits in Sending for the socket to become writable
    // instead of giving up.
    EXPECT_EQ(blocked.state(), AlertDatagramSender::Sending);
    EXPECT_EQ(blocked.writes, 1);
    ASSERT_TRUE(arrived(1));
    EXPECT_EQ(receiver.received, std::vector<QByteArray>{Line});
    // Two scripted failures and then the real write make 3 attempts in all.
    EXPECT_EQ(blocked.writes, 3);
    EXPECT_EQ(blocked.state(), AlertDatagramSender::Idle);
    EXPECT_TRUE(prompts.seen.empty());
}

TEST_F(DatagramSender, AHardSendErrorIsReportedAndTheNextAlertSends) {
    ScriptedSender failing;
    // NetworkError is not a would-block error, so the sender does not retry it.
    failing.failures = {{QAbstractSocket::NetworkError, "Network is unreachable"}};
    failing.SendDatagram("127.0.0.1", "lost");
    EXPECT_EQ(failing.state(), AlertDatagramSender::Idle);
    EXPECT_EQ(failing.writes, 1) << "no retry";
    ASSERT_TRUE(pumpUntil([&] { return !prompts.seen.empty(); }));
    EXPECT_EQ(prompts.seen[0].caption, "Send Failed");
    const std::string& text = prompts.seen[0].text;
    // rfind at position 0 checks that the text starts with the socket's error string.
    EXPECT_EQ(text.rfind("Network is unreachable", 0), 0u) << text;
    EXPECT_NE(text.find(":\nlost"), std::string::npos) << text;

    failing.SendDatagram("127.0.0.1", "next");
    ASSERT_TRUE(arrived(1));
    EXPECT_EQ(receiver.received, std::vector<QByteArray>{"next"});
    // The failure is reported once, and the next send adds no box.
    EXPECT_EQ(prompts.seen.size(), 1u);
}

TEST_F(DatagramSender, PortWithoutDigitsOrZeroIsRefused) {
    // "abc" has no digits, "0" is zero, and "65536" keeps its low 16 bits as 0; each is refused
    // with a box quoting the text, and nothing is sent.
    for (const char* port : {"abc", "0", "65536"}) {
        prompts.seen.clear();
        setPort(port);
        sender.SendDatagram("127.0.0.1", "refused");
        ASSERT_EQ(prompts.seen.size(), 1u) << port;
        EXPECT_EQ(prompts.seen[0].caption, "Error");
        EXPECT_NE(prompts.seen[0].text.find(std::string("\"") + port + "\""), std::string::npos)
            << prompts.seen[0].text;
    }
    EXPECT_FALSE(arrived(1, 300));
}

TEST(DatagramSenderPorts, WrappingPortTextsKeepTheLow16Bits) {
    const struct {
        const char* text;
        quint16 port;
    } cases[] = {{"70000", 4464}, {"-1", 65535}, {" +4465x", 4465}};
    platform::testing::TempDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
    for (const auto& c : cases) {
        // These are fixed ports, so the test stops if one is already taken on this machine.
        UdpReceiver receiver(c.port);
        ASSERT_TRUE(receiver.bound()) << c.port << " is taken";
        dir.write("rostrel.INI", std::string("[Settings]\r\nport=") + c.text + "\r\n");
        AlertDatagramSender sender;
        sender.SendDatagram("127.0.0.1", c.text);
        EXPECT_TRUE(pumpUntil([&] { return !receiver.received.empty(); })) << c.text;
        EXPECT_EQ(receiver.received, std::vector<QByteArray>{c.text});
    }
    // Restored by hand, since this test has no fixture TearDown; an assertion failure above
    // returns before reaching it.
    QDir::setCurrent(previous);
}

} // namespace
