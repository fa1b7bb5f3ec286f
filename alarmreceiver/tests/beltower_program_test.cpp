// The program itself: one copy per desktop, found over the session bus or,
// without one, over a local socket.
#include "alarmreceiver/receiver_app.h"
#include "alarmreceiver/receiver_window.h"
#include "alarmreceiver/tests/receiver_working_folder.h"
#include "platform/testing/child_program.h"
#include "platform/testing/free_udp_port.h"
#include "platform/testing/other_user.h"
#include "platform/testing/private_session_bus.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/start_gate.h"
#include "platform/testing/temp_dir.h"

#include <QUdpSocket>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

using platform::testing::ChildProgram;
using platform::testing::freeUdpPort;
using platform::testing::PrivateSessionBus;

// A folder with the receiver's settings on a free port, and the receiver's
// environment: offscreen, its events log on, its own temporary folder and no
// runtime folder.
struct ReceiverFolder {
    ReceiverFolder() {
        dir.write("rostrel.INI", "[Settings]\r\nport=" + std::to_string(port) + "\r\n");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "beltower.events.info=true");
        env.insert("TMPDIR", QString::fromStdString(dir.path()));
        env.remove("XDG_RUNTIME_DIR");
    }
    // A runtime folder of the user's own, as a login makes it.
    std::string useRuntimeFolder() {
        const std::string runtime = dir.file("run");
        mkdir(runtime.c_str(), 0700);
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
        return runtime;
    }
    void leaveBus() { env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"); }
    // The temporary folder open to all users, as /tmp is.
    void shareTemporaryFolder() const { chmod(dir.path().c_str(), 01777); }
    // The socket's path in the temporary folder.
    std::string sharedSocket() const { return dir.file("beltower-" + std::to_string(getuid())); }
    // The receiver's log is read with its output, in the folder.
    ChildProgram start() const {
        return ChildProgram(BELTOWER_PATH, {}, env, true, QString::fromStdString(dir.path()));
    }

    const std::uint16_t port = freeUdpPort();
    platform::testing::TempDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

// With `path`, the first listens there.
void expectSecondStartShowsTheFirst(const ReceiverFolder& folder, const std::string& path = {}) {
    ChildProgram first = folder.start();
    ASSERT_TRUE(first.waitFor("ready\n")) << first.out();
    EXPECT_TRUE(path.empty() || std::filesystem::is_socket(path)) << path;
    ChildProgram second = folder.start();
    EXPECT_TRUE(second.finish()) << second.out();
    EXPECT_EQ(second.out().find("ready"), std::string::npos) << second.out();
    EXPECT_TRUE(first.waitFor("show\n")) << first.out();
    EXPECT_TRUE(first.running());
}

sockaddr_un unixAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

bool listenAt(int fd, const std::string& path) {
    const sockaddr_un address = unixAddress(path);
    return bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(fd, 8) == 0;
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

// A second start while the first waits on a box of its set-up (a port it cannot bind) was dropped: the
// first answered it before it listened for it. The box is shown and raised instead, over the bus and
// over the runtime folder's socket.
TEST(Beltower, ASecondStartDuringTheSetUpsBoxShowsTheBox) {
    for (const bool overTheBus : {true, false}) {
        SCOPED_TRACE(overTheBus ? "over the bus" : "over the socket");
        ReceiverFolder folder;
        const PrivateSessionBus bus;
        if (overTheBus) {
            ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon (package dbus-daemon) is needed";
            folder.env = bus.environment(folder.env);
        } else {
            folder.leaveBus();
            folder.useRuntimeFolder();
        }
        folder.env.insert("QT_LOGGING_RULES", "beltower.events.info=true;qm40.prompts.info=true");
        QUdpSocket taker;
        ASSERT_TRUE(taker.bind(QHostAddress::AnyIPv4, folder.port));
        ChildProgram first = folder.start();
        ASSERT_TRUE(first.waitFor("asking: \"Error\"")) << first.out();
        ChildProgram second = folder.start();
        EXPECT_TRUE(second.finish()) << second.out();
        EXPECT_TRUE(first.waitFor("show\n")) << first.out();
        EXPECT_EQ(first.out().find("ready"), std::string::npos) << first.out();
        ASSERT_TRUE(first.sendSignal(SIGTERM));
        EXPECT_TRUE(first.finish()) << first.out();
    }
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
    for (const char* place : {"shared folder", "a dead copy's socket left there", "runtime folder"}) {
        SCOPED_TRACE(place);
        ReceiverFolder folder;
        folder.leaveBus();
        std::string path = folder.sharedSocket();
        if (place == std::string("runtime folder"))
            path = folder.useRuntimeFolder() + "/beltower";
        if (place == std::string("a dead copy's socket left there")) {
            const int dead = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ASSERT_TRUE(listenAt(dead, path));
            close(dead);
        }
        expectSecondStartShowsTheFirst(folder, path);
        EXPECT_EQ(std::filesystem::exists(folder.sharedSocket()), path == folder.sharedSocket());
    }
}

// Another user listening first under the receiver's name in the shared
// temporary folder used to get "Show" from every start, which then ended.
TEST(Beltower, RunsWhenAnotherUserListensUnderItsNameAndTellsItNothing) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to listen as another user";
    ReceiverFolder folder;
    folder.leaveBus();
    folder.shareTemporaryFolder();
    const std::string path = folder.sharedSocket();
    // Made here, so that this process reads what the receiver sends; bound
    // and listened on by the other user.
    const int stranger = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ASSERT_EQ(platform::testing::resultAsUnprivilegedUser([&] { return listenAt(stranger, path); }), true);

    ChildProgram receiver = folder.start();
    EXPECT_TRUE(receiver.waitFor("ready\n")) << receiver.out();
    EXPECT_TRUE(receiver.running());
    EXPECT_NE(receiver.out().find(path), std::string::npos) << receiver.out();
    EXPECT_NE(receiver.out().find("another user"), std::string::npos) << receiver.out();

    std::string received;
    for (int peer; (peer = accept4(stranger, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
        char buffer[64];
        for (ssize_t n; (n = read(peer, buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<std::size_t>(n));
        close(peer);
    }
    close(stranger);
    EXPECT_EQ(received, "");
}

// The first copy's socket in the shared temporary folder lets no other user
// connect, whatever the user's umask: none can make it show.
TEST(Beltower, AnotherUserCannotConnectToItsSocket) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    ReceiverFolder folder;
    folder.leaveBus();
    folder.shareTemporaryFolder();
    const mode_t umaskBefore = umask(0);
    ChildProgram receiver = folder.start();
    umask(umaskBefore);
    ASSERT_TRUE(receiver.waitFor("ready\n")) << receiver.out();
    const std::string path = folder.sharedSocket();
    ASSERT_TRUE(std::filesystem::is_socket(path));
    const auto refused = platform::testing::resultAsUnprivilegedUser([&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = unixAddress(path);
        return connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
               errno == EACCES;
    });
    EXPECT_EQ(refused, true);
}

// A second start brings the window back from the tray and from its icon.
TEST(TKordelApp, ShowsAHiddenOrMinimisedWindowAgain) {
    const ReceiverWorkingFolder folder;
    platform::testing::ScriptedPrompts prompts;
    {
        TKordelApp app;
        app.InitMainWindow();
        TSDIDecFrame* frame = app.GetMainWindow();
        EXPECT_FALSE(frame->isVisible());
        app.ShowMainWindow();
        EXPECT_TRUE(frame->isVisible());
        frame->showMinimized();
        app.ShowMainWindow();
        EXPECT_TRUE(frame->isVisible());
        EXPECT_FALSE(frame->isMinimized());
        frame->showMinimized();
        frame->hide();
        app.ShowMainWindow();
        EXPECT_TRUE(frame->isVisible());
        EXPECT_FALSE(frame->isMinimized());
    }
    EXPECT_TRUE(prompts.seen.empty());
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
