// The alert panel under alarms from the session bus. First single alarms,
// one at a time: the latency from the broadcast signal to its datagram at a
// receiver on this machine. Then a burst of 100 alarms in one second, each
// with a datagram, an e-mail and an SMS: whether every datagram and mail
// went out, how long the mails took to drain after the last alarm, and the
// longest the window's event loop went without serving a 10 ms timer.
//   alert_dispatch_bench [--sendemail PORT]
// By default the mailer is a script that ends at once (the panel's own
// cost); with --sendemail the mails go through Debian's sendemail to an
// SMTP server already listening on 127.0.0.1:PORT. The short run sends 5
// single alarms and a burst of 10.
#include "alertpanel/alert_mail_sender.h"
#include "alertpanel/alert_panel_app.h"
#include "alertpanel/alert_panel_dialog.h"
#include "alertpanel/alert_panel_window.h"
#include "alertpanel/tests/udp_receiver.h"
#include "bench/short_run.h"
#include "platform/bus_broadcast.h"
#include "platform/testing/private_session_bus.h"
#include "platform/testing/temp_dir.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void broadcastAlarm(QDBusConnection& bus) {
    QDBusMessage signal = QDBusMessage::createSignal(platform::BroadcastPath, platform::BroadcastInterface,
                                                     platform::BroadcastMember);
    signal << QString(platform::AlarmMessage) << qulonglong(0) << qlonglong(112);
    bus.send(signal);
}

template <class Condition> bool runUntil(Condition done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int smtpPort = 0;
    if (argc == 3 && std::strcmp(argv[1], "--sendemail") == 0)
        smtpPort = std::atoi(argv[2]);
    platform::testing::PrivateSessionBus bus;
    if (bus.address().isEmpty()) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return 1;
    }
    bus.useInThisProcess();
    QApplication qt(argc, argv);

    platform::testing::TempDir dir;
    QDir::setCurrent(QString::fromStdString(dir.path()));
    UdpReceiver receiver;
    const std::string settings =
        "[Settings]\r\npCheck_Overmodulation=1\r\nHost=127.0.0.1\r\nport=" + std::to_string(receiver.port()) +
        "\r\nfromUser=panel@example.test\r\nSMTPServer=127.0.0.1:" + std::to_string(smtpPort) + "\r\n";
    dir.write("rostrel.INI", settings);
    if (smtpPort == 0) {
        dir.write("SendEmail.exe", "#!/bin/sh\nexit 0\n");
        std::filesystem::permissions(dir.file("SendEmail.exe"), std::filesystem::perms::owner_all);
    }

    TRostrelApp app;
    app.InitMainWindow();
    TSDIDecFrame& frame = *app.mainWindow();
    frame.show();
    TRostrelDlgClient& dialog = *frame.client();
    QDBusConnection sender = QDBusConnection::connectToBus(bus.address(), "bench-sender");

    // Single alarms, datagram only.
    const int singles = benchShortRun() ? 5 : 50;
    std::vector<double> latencies;
    for (int i = 0; i < singles; ++i) {
        const std::size_t before = receiver.received.size();
        QElapsedTimer timer;
        timer.start();
        broadcastAlarm(sender);
        if (!runUntil([&] { return receiver.received.size() > before; }, 5000)) {
            std::fprintf(stderr, "alarm %d: no datagram\n", i);
            return 1;
        }
        latencies.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("broadcast to datagram, %d single alarms: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                singles, percentile(latencies, 0.5), percentile(latencies, 0.95), percentile(latencies, 1.0));

    // The burst, with an e-mail and an SMS for each alarm.
    dir.write("rostrel.INI", settings + "pEmail1=ops@example.test\r\npCellPhone=5551234\r\n");
    dialog.findChild<QLineEdit*>("104")->setText("ops@example.test");
    dialog.findChild<QLineEdit*>("121")->setText("5551234@sms.example.test");
    receiver.received.clear();
    int mailsDone = 0;
    QObject::connect(&dialog.mailSender().queue(), &MailQueue::mailDone, [&] { ++mailsDone; });
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    tick.start(10);

    const int burst = benchShortRun() ? 10 : 100;
    int sent = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [&] {
        if (sent < burst) {
            broadcastAlarm(sender);
            ++sent;
        }
    });
    pace.start(10);
    runUntil([&] { return sent == burst; }, 10000);
    pace.stop();
    const qint64 lastAlarm = clock.elapsed();
    const bool datagrams =
        runUntil([&] { return receiver.received.size() == static_cast<std::size_t>(burst); }, 10000);
    const qint64 datagramsOut = clock.elapsed();
    const bool mails = runUntil([&] { return mailsDone == 2 * burst; }, 600000);
    const qint64 drained = clock.elapsed();
    tick.stop();

    std::printf("burst of %d alarms in %lld ms (%s mailer):\n", burst, static_cast<long long>(lastAlarm),
                smtpPort ? "sendemail" : "instant script");
    std::printf("  datagrams %zu of %d, last at %lld ms\n", receiver.received.size(), burst,
                static_cast<long long>(datagramsOut));
    std::printf("  mails %d of %d, drained %lld ms after the last alarm (%.1f ms a mail)\n", mailsDone,
                2 * burst, static_cast<long long>(drained - lastAlarm),
                static_cast<double>(drained) / (2 * burst));
    std::printf("  events listed %d; longest gap between 10 ms ticks %lld ms\n",
                dialog.findChild<QListWidget*>("138")->count(), static_cast<long long>(longestGap));
    return datagrams && mails ? 0 : 1;
}
