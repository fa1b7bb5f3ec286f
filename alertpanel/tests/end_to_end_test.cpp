// The whole road of an alarm: the driver's broadcast on the session bus
// reaches the panel, which sends the datagram to a receiver and the two
// mails, through Debian's sendemail, to an SMTP server on this machine.
#include "alertpanel/tests/udp_receiver.h"
#include "platform/testing/child_program.h"
#include "platform/testing/private_session_bus.h"
#include "platform/testing/pump_until.h"
#include "platform/testing/temp_dir.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

using platform::testing::ChildProgram;
using platform::testing::PrivateSessionBus;
using platform::testing::pumpUntil;
using platform::testing::TempDir;

// A loopback port free at the time of asking.
quint16 freeTcpPort() {
    // Asking to listen on port 0 makes the system pick a free loopback port. The probe closes on
    // return, so the number is only known to be free at that moment, and only for TCP.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// This is true once the SMTP server accepts a connection within 200 ms, so pumpUntil can poll it
// until aiosmtpd has finished starting.
bool smtpAnswers(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

TEST(EndToEnd, BroadcastBecomesDatagramAndTwoMails) {
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    TempDir folder;

    const quint16 smtpPort = freeTcpPort();
    // With the Debugging handler sending to stdout, each received message is printed between
    // "MESSAGE FOLLOWS" and "END MESSAGE" lines, which smtp.out() is searched for below.
    ChildProgram smtp("/usr/bin/python3",
                      {"-m", "aiosmtpd", "-n", "-l", QString("127.0.0.1:%1").arg(smtpPort), "-c",
                       "aiosmtpd.handlers.Debugging", "stdout"});
    ASSERT_TRUE(smtp.started()) << "python3-aiosmtpd is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(pumpUntil([&] { return smtpAnswers(smtpPort); }, 10000)) << smtp.out();

    // This number was free for TCP; socat binds the same number for UDP.
    const quint16 udpPort = freeTcpPort();
    QProcess socat;
    socat.start("socat", {"-u", QString("UDP4-RECVFROM:%1,bind=127.0.0.1").arg(udpPort),
                          "OPEN:" + QString::fromStdString(folder.file("d.bin")) + ",creat"});
    ASSERT_TRUE(socat.waitForStarted());
    ASSERT_TRUE(pumpUntil([&] { return udpPortBound(udpPort); }));

    folder.write(
        "rostrel.INI",
        "[Settings]\r\npCheck_Overmodulation=1\r\nHost=127.0.0.1\r\nport=" + std::to_string(udpPort) +
            "\r\npEmail1=ops@example.test\r\npCellPhone=5551234\r\nsmsServer1=0\r\n"
            "fromUser=panel@example.test\r\nSMTPServer=127.0.0.1:" +
            std::to_string(smtpPort) + "\r\n[smsServers]\r\n1=Example\r\n1.format=$@sms.example.test\r\n");
    QProcessEnvironment env = bus.environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "rostrel.alert.info=true");
    // The panel gets the private bus, no display and its alert logging, and runs in the folder so
    // it reads that rostrel.INI. Waiting for "started, taking alarms" keeps the broadcast from
    // arriving before the panel listens.
    ChildProgram panel(ROSTREL_PATH, {}, env, true, QString::fromStdString(folder.path()));
    ASSERT_TRUE(panel.waitFor("started, taking alarms")) << panel.out();

    QProcess send;
    send.setProcessEnvironment(bus.environment());
    // The arguments are sender "Beltower", kind 0 (the overmodulation kind, judging by the mail
    // subject checked below) and value 112, above the 100 % limit the message reports.
    send.start("dbus-send", {"--session", "--type=signal", "/qm40/broadcast", "org.qm40.Broadcast.Message",
                             "string:Beltower", "uint64:0", "int64:112"});
    ASSERT_TRUE(send.waitForFinished(5000));

    ASSERT_TRUE(socat.waitForFinished(10000)) << panel.out();
    const QString datagram = QString::fromStdString(folder.read("d.bin"));
    // The leading hour is space-padded, as in " 9:05 Modulation is  112 % (max value is 100 %)".
    // The two spaces before 112 are part of the expected text.
    EXPECT_TRUE(QRegularExpression(R"(^[ 12]\d:[0-5]\d Modulation is  112 % \(max value is 100 %\)$)")
                    .match(datagram)
                    .hasMatch())
        << datagram.toStdString();

    ASSERT_TRUE(smtp.waitFor("5551234@sms.example.test", 30000)) << smtp.out() << panel.out();
    // The SMS is the second mail. This waits for the "END MESSAGE" after its address, so the whole
    // message is in the output before it is parsed.
    ASSERT_TRUE(pumpUntil(
        [&] { return smtp.out().find("END MESSAGE", smtp.out().find("5551234@")) != std::string::npos; },
        10000));
    const std::string mails = smtp.out();
    const auto first = mails.find("\nTo: \"ops@example.test\"");
    const auto second = mails.find("\nTo: \"5551234@sms.example.test\"");
    ASSERT_NE(first, std::string::npos) << mails;
    ASSERT_NE(second, std::string::npos) << mails;
    // The e-mail must reach the server before the SMS.
    EXPECT_LT(first, second);
    const std::string line = datagram.toStdString();
    for (auto at : {first, second}) {
        // Each mail is taken from the last "MESSAGE FOLLOWS" before its To: line to the end of the
        // output.
        const std::string mail = mails.substr(mails.rfind("MESSAGE FOLLOWS", at));
        EXPECT_NE(mail.find("Subject: Overmodulation alert"), std::string::npos) << mail;
        EXPECT_NE(mail.find("\nFrom: \"panel@example.test\""), std::string::npos) << mail;
        // Both mail bodies must carry the exact text of the datagram.
        EXPECT_NE(mail.find(line), std::string::npos) << mail;
    }
    // The panel must have logged no "Send Failed" and must still be running after handling the
    // alarm.
    EXPECT_EQ(panel.out().find("Send Failed"), std::string::npos) << panel.out();
    EXPECT_TRUE(panel.running());
}

} // namespace
