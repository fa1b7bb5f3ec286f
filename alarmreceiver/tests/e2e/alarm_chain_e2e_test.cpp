// An over-modulated station ends as a line in the receiver's list: the
// driver (in this test) measures the simulated unit and broadcasts the
// alarm on the session bus, the alert panel turns it into a datagram, and the
// receiver lists it. Everything runs on a session bus of the test's own, so
// no other test's alarms reach these programs.
#include "driver_fixture.h"
#include "platform/testing/child_program.h"
#include "platform/testing/free_udp_port.h"
#include "platform/testing/private_session_bus.h"
#include "platform/testing/pump_until.h"

#include <regex>
#include <sstream>
#include <string>

namespace {

using platform::testing::ChildProgram;
using platform::testing::freeUdpPort;
using platform::testing::pumpUntil;

// Lines of `out` that match `pattern` whole.
int matchingLines(const std::string& out, const std::regex& pattern) {
    int count = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        count += std::regex_match(line, pattern) ? 1 : 0;
    return count;
}

} // namespace

TEST_F(DriverFixture, AnOverModulatedStationIsListedByTheReceiver) {
    const platform::testing::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon (package dbus-daemon) is needed";
    // Before anything in this process speaks to a session bus.
    bus.useInThisProcess();

    dir.write("rostrel.INI", "[Settings]\r\npCheck_Overmodulation=1\r\nmaxModLevel=100\r\nHost=127.0.0.1\r\n"
                             "port=" +
                                 std::to_string(freeUdpPort()) + "\r\n");
    QProcessEnvironment env = bus.environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "beltower.events.info=true;rostrel.alert.info=true");
    env.insert("QT_MESSAGE_PATTERN", "%{message}");
    const QString folder = QString::fromStdString(dir.path());
    ChildProgram receiver(BELTOWER_PATH, {}, env, true, folder);
    ChildProgram panel(ROSTREL_PATH, {}, env, true, folder);
    ASSERT_TRUE(receiver.waitFor("ready\n")) << receiver.out();
    ASSERT_TRUE(panel.waitFor("taking alarms")) << panel.out();

    startUnit({"--power-up-stream", "fm", "--period", "20", "--overmodulation"});
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    ASSERT_EQ(d.normal(98500, false, false, false, false), 0);

    static const std::regex listed(
        R"(^\d{4}-\d\d-\d\d [ \d]\d:\d\d:\d\d: [ \d]\d:\d\d Modulation is  1\d\d % \(max value is 100 %\)$)");
    EXPECT_TRUE(pumpUntil([&] { return matchingLines(receiver.out(), listed) >= 1; }, 15000))
        << "receiver:\n"
        << receiver.out() << "panel:\n"
        << panel.out();
    d.stop();
    // At most once per clock hour and kind: one line.
    pumpUntil([] { return false; }, 500);
    EXPECT_EQ(matchingLines(receiver.out(), listed), 1) << receiver.out();
}
