// The program itself: one copy per desktop, found over the session bus or,
// without one, over a local socket.
#include "alarmreceiver/receiver_app.h"
#include "alarmreceiver/receiver_window.h"
#include "platform/testing/child_program.h"
#include "platform/testing/free_udp_port.h"
#include "platform/testing/private_session_bus.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/start_gate.h"
#include "platform/testing/temp_dir.h"

#include <QDir>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

using platform::testing::ChildProgram;
using platform::testing::freeUdpPort;
using platform::testing::PrivateSessionBus;

// A folder with the receiver's settings on a free port, and the receiver's
// environment: offscreen, its events log on, its own temporary folder.
struct ReceiverFolder {
    ReceiverFolder() {
        dir.write("rostrel.INI", "[Settings]\r\nport=" + std::to_string(port) + "\r\n");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "beltower.events.info=true");
        env.insert("TMPDIR", QString::fromStdString(dir.path()));
    }
    // The receiver's log is read with its output, in the folder.
    ChildProgram start() const {
        return ChildProgram(BELTOWER_PATH, {}, env, true, QString::fromStdString(dir.path()));
    }

    const std::uint16_t port = freeUdpPort();
    platform::testing::TempDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

void expectSecondStartShowsTheFirst(const ReceiverFolder& folder) {
    ChildProgram first = folder.start();
    ASSERT_TRUE(first.waitFor("ready\n")) << first.out();
    ChildProgram second = folder.start();
    EXPECT_TRUE(second.finish()) << second.out();
    EXPECT_EQ(second.out().find("ready"), std::string::npos) << second.out();
    EXPECT_TRUE(first.waitFor("show\n")) << first.out();
    EXPECT_TRUE(first.running());
}

} // namespace

TEST(Beltower, ASecondStartShowsTheFirstOverTheSessionBusAndEnds) {
    ReceiverFolder folder;
    // A bus of the test's own, so that no other test's receiver holds the name.
    const PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon (package dbus-daemon) is needed";
    folder.env = bus.environment(folder.env);
    // No local socket can be made: only the bus can find the first.
    folder.env.insert("TMPDIR", "/nonexistent");
    expectSecondStartShowsTheFirst(folder);
}

TEST(Beltower, ServesShowAtItsBusNameForAnyCaller) {
    ReceiverFolder folder;
    // A bus of the test's own, so that no other test's receiver holds the name.
    const PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon (package dbus-daemon) is needed";
    folder.env = bus.environment(folder.env);
    ChildProgram receiver = folder.start();
    ASSERT_TRUE(receiver.waitFor("ready\n")) << receiver.out();
    ChildProgram call(
        "dbus-send",
        {"--session", "--print-reply", "--dest=org.qm40.Beltower", "/Beltower", "org.qm40.Beltower.Show"},
        folder.env);
    EXPECT_TRUE(call.finish()) << call.err();
    EXPECT_TRUE(receiver.waitFor("show\n")) << receiver.out();
}

TEST(Beltower, ASecondStartShowsTheFirstOverALocalSocketWithoutBus) {
    ReceiverFolder folder;
    folder.env.remove("DBUS_SESSION_BUS_ADDRESS");
    folder.env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    expectSecondStartShowsTheFirst(folder);
}

TEST(TKordelApp, ShowsAHiddenWindowAndLeavesAMinimisedOneMinimised) {
    platform::testing::TempDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.path()));
    dir.write("rostrel.INI", "[Settings]\r\nport=" + std::to_string(freeUdpPort()) + "\r\n");
    platform::testing::ScriptedPrompts prompts;
    {
        TKordelApp app;
        app.InitMainWindow();
        TSDIDecFrame* frame = app.GetMainWindow();
        EXPECT_FALSE(frame->isVisible());
        app.ShowMainWindow();
        EXPECT_TRUE(frame->isVisible());
        frame->showMinimized();
        frame->hide();
        app.ShowMainWindow();
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(frame->isMinimized());
    }
    EXPECT_TRUE(prompts.seen.empty());
    QDir::setCurrent(previous);
}

TEST(Beltower, AnExitSignalClosesItAsItsCloseButtonDoes) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        ReceiverFolder folder;
        // A bus of its own: on a shared bus another test's receiver is the
        // first copy, and this one would only show it and end.
        const PrivateSessionBus bus;
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon (package dbus-daemon) is needed";
        folder.env = bus.environment(folder.env);
        ChildProgram receiver = folder.start();
        ASSERT_TRUE(receiver.waitFor("ready\n")) << receiver.out();
        ASSERT_TRUE(receiver.sendSignal(signalNumber));
        EXPECT_TRUE(receiver.finish()) << signalNumber << receiver.out();
    }
}

// Signals where the receiver used to die of them (exit 143): while it makes
// its application object, before any window, and while the box of a port
// it cannot bind waits at its set-up. The box closes unanswered, and the
// receiver, once its window is made, closes as its Close button does.
TEST(Beltower, AnExitSignalDuringTheStartClosesItOnceItsWindowIsMade) {
    for (const bool portTaken : {false, true}) {
        SCOPED_TRACE(portTaken ? "port taken" : "before any window");
        ReceiverFolder folder;
        const PrivateSessionBus bus;
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon (package dbus-daemon) is needed";
        folder.env = bus.environment(folder.env);
        folder.env.insert("QT_LOGGING_RULES", "beltower.events.info=true;qm40.prompts.info=true");
        QUdpSocket taker;
        platform::testing::StartGate gate;
        if (portTaken)
            ASSERT_TRUE(taker.bind(QHostAddress::AnyIPv4, folder.port));
        else
            folder.env = gate.holding(folder.env);
        ChildProgram receiver = folder.start();
        if (portTaken)
            ASSERT_TRUE(receiver.waitFor("asking: \"Error\"")) << receiver.out();
        else
            ASSERT_TRUE(gate.waitUntilHeld());
        ASSERT_TRUE(receiver.sendSignal(SIGTERM));
        gate.release();
        EXPECT_TRUE(receiver.finish()) << receiver.out();
        EXPECT_NE(receiver.out().find("ready\n"), std::string::npos) << receiver.out();
    }
}
