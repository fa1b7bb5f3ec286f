// Registered messages broadcast to every window of this program and, over the session bus, of others.
#include "platform/bus_broadcast.h"
#include "platform/testing/child_program.h"
#include "platform/windows.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Recorder : platform::Window {
    explicit Recorder(bool topLevel = true) : platform::Window(topLevel) {}
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM w, platform::LPARAM l) override {
        seen.push_back({msg, w, l});
        return 0;
    }
    struct Msg {
        platform::UINT msg;
        platform::WPARAM w;
        platform::LPARAM l;
        bool operator==(const Msg&) const = default;
    };
    std::vector<Msg> seen;
};

void PrintTo(const Recorder::Msg& m, std::ostream* os) {
    *os << "{" << platform::registeredMessageName(m.msg) << ", " << m.w << ", " << m.l << "}";
}

using platform::testing::ChildProgram;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// A message name of this test run alone: the tests of other programs may
// broadcast on the same bus at the same time.
std::string uniqueName(const char* base) {
    return base + std::to_string(getpid());
}

bool haveSessionBus() {
    return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
}

#define REQUIRE_SESSION_BUS()                                                                                \
    if (!haveSessionBus())                                                                                   \
    GTEST_SKIP() << "DBUS_SESSION_BUS_ADDRESS is not set; run under dbus-run-session (scripts/test.sh)"

} // namespace

TEST(BusBroadcast, ReachesEveryTopLevelWindowOfThisProgram) {
    Recorder first, second, child(false);
    const std::string name = uniqueName("QmLocal");
    platform::broadcastToAllPrograms(name, 2, -31);
    QCoreApplication::processEvents();
    const Recorder::Msg expected{platform::RegisterWindowMessage(name), 2, -31};
    EXPECT_EQ(first.seen, std::vector{expected});
    EXPECT_EQ(second.seen, std::vector{expected});
    EXPECT_TRUE(child.seen.empty());
}

// The alarm broadcast, marked by this test run's process id: the tests of
// other programs may broadcast on the same bus at the same time.
TEST(BusBroadcast, ReachesTheWindowsOfAnotherProgram) {
    REQUIRE_SESSION_BUS();
    ChildProgram listener(BUS_LISTENER, {"listen"});
    ASSERT_TRUE(listener.started());
    ASSERT_TRUE(listener.waitFor("ready\n"));
    platform::broadcastToAllPrograms("Beltower", 2, -getpid());
    EXPECT_TRUE(listener.waitFor("beltower 2 " + std::to_string(-getpid()) + "\n")) << listener.out();
}

class FromAnotherProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveSessionBus())
            GTEST_SKIP()
                << "DBUS_SESSION_BUS_ADDRESS is not set; run under dbus-run-session (scripts/test.sh)";
        ASSERT_TRUE(subscriber.connected());
    }

    // Another program broadcasts the message once; what it saw itself.
    std::string send(const std::string& name, long long w, long long l) {
        ChildProgram sender(BUS_LISTENER, {"send", QString::fromStdString(name), QString::number(w),
                                           QString::number(l), "1"});
        EXPECT_TRUE(sender.started());
        EXPECT_TRUE(sender.finish()) << sender.err();
        return sender.out();
    }

    // Waits until the window has this message, or 10 s.
    bool arrives(platform::UINT msg, platform::LPARAM l) {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            for (const auto& m : window.seen)
                if (m.msg == msg && m.l == l)
                    return true;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        return false;
    }

    Recorder window;
    platform::BusBroadcastSubscriber subscriber;
};

TEST_F(FromAnotherProgram, TheAlarmIsPostedHereOnceAndNotEchoedToTheSender) {
    const platform::UINT alarm = platform::RegisterWindowMessage("Beltower");
    // The sender's window had its own broadcast once, in process, not again from the bus.
    EXPECT_EQ(count(send("Beltower", 1, getpid()), "beltower 1 " + std::to_string(getpid()) + "\n"), 1u);
    ASSERT_TRUE(arrives(alarm, getpid()));
    std::size_t ours = 0;
    for (const auto& m : window.seen)
        ours += m.msg == alarm && m.l == getpid() && m.w == 1;
    EXPECT_EQ(ours, 1u);
}

TEST_F(FromAnotherProgram, OnlyTheNamesMeantToCrossProgramsReachAWindow) {
    // A forged spectrum message with an address in it, then an alarm that follows it on the bus.
    send("QM_ESPECTRODATA", 0x7fff0000, 0x7fff0000);
    send(uniqueName("QmAnyName"), 3, 3);
    send("BELTOWER", 0, -getpid());
    ASSERT_TRUE(arrives(platform::RegisterWindowMessage("Beltower"), -getpid()));
    const platform::UINT alarm = platform::RegisterWindowMessage("Beltower");
    for (const auto& m : window.seen)
        EXPECT_EQ(m.msg, alarm) << platform::registeredMessageName(m.msg);
    EXPECT_TRUE(platform::crossesPrograms("beltower"));
    EXPECT_FALSE(platform::crossesPrograms("QM_NEWFREC"));
}

TEST(BusBroadcast, IsOneSignalWithNameAndBothParameters) {
    REQUIRE_SESSION_BUS();
    ChildProgram monitor("dbus-monitor", {"--session", "type='signal',interface='org.qm40.Broadcast'"});
    if (!monitor.started())
        GTEST_SKIP() << "dbus-monitor (package dbus-bin) is not installed";
    // It reports losing its name once it has become a monitor.
    ASSERT_TRUE(monitor.waitFor("member=NameLost")) << monitor.out();
    const std::string name = uniqueName("QmMonitored");
    platform::broadcastToAllPrograms(name, 7, -8);
    const std::string signal = "path=/qm40/broadcast; interface=org.qm40.Broadcast; member=Message\n"
                               "   string \"" +
                               name + "\"\n   uint64 7\n   int64 -8\n";
    ASSERT_TRUE(monitor.waitFor(signal)) << monitor.out();
    EXPECT_EQ(count(monitor.out(), "string \"" + name + "\""), 1u);
}

TEST(BusBroadcast, WithoutSessionBusSaysSoOnceAndDeliversInProcess) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    ChildProgram sender(BUS_LISTENER, {"send", "Beltower", "0", "101", "2"}, env);
    ASSERT_TRUE(sender.started());
    ASSERT_TRUE(sender.finish());
    EXPECT_EQ(sender.out(), "beltower 0 101\nbeltower 0 101\n");
    EXPECT_EQ(count(sender.err(), "no D-Bus session bus"), 1u) << sender.err();
}
