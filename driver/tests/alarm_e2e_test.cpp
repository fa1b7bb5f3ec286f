// An over-modulated station raises the modulation alarm in another program:
// the driver measures the simulated unit, a listener program on the session
// bus prints what reaches its window, and dbus-monitor shows the signal.
#include "driver_fixture.h"
#include "platform/bus_broadcast.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/testing/child_program.h"
#include "platform/testing/fixed_local_time.h"
#include "platform/testing/pump_until.h"

#include <QDBusConnection>
#include <QProcess>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using platform::testing::ChildProgram;
using platform::testing::pumpUntil;

// The values of the "Beltower" signals of kind `kind` that `sender` put on the bus, as dbus-monitor shows
// them.
std::vector<long long> monitoredAlarms(const std::string& monitor, const std::string& sender, int kind) {
    static const std::regex signal(R"(signal [^\n]* sender=(\S+) [^\n]*path=/qm40/broadcast; )"
                                   R"(interface=org\.qm40\.Broadcast; member=Message\n)"
                                   R"(   string "Beltower"\n   uint64 ([0-9]+)\n   int64 (-?[0-9]+)\n)");
    std::vector<long long> values;
    for (std::sregex_iterator it(monitor.begin(), monitor.end(), signal), end; it != end; ++it)
        if ((*it)[1] == sender && std::stoi((*it)[2]) == kind)
            values.push_back(std::stoll((*it)[3]));
    return values;
}

} // namespace

TEST_F(DriverFixture, AnOverModulatedStationRaisesTheAlarmInOtherPrograms) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "DBUS_SESSION_BUS_ADDRESS is not set; run under dbus-run-session (scripts/test.sh)";
    ChildProgram listener(BUS_LISTENER, {"listen"});
    ASSERT_TRUE(listener.started());
    ChildProgram monitor("dbus-monitor", {"--session", "type='signal',interface='org.qm40.Broadcast'"});
    ASSERT_TRUE(monitor.started()) << "dbus-monitor (package dbus-bin) is needed";
    // The listener says when it is subscribed; the monitor reports losing its name once it monitors.
    ASSERT_TRUE(pumpUntil([&] { return listener.out().find("ready\n") != std::string::npos; }, 10000));
    ASSERT_TRUE(pumpUntil([&] { return monitor.out().find("member=NameLost") != std::string::npos; }, 10000))
        << monitor.out();
    const std::string self = QDBusConnection::sessionBus().baseService().toStdString();
    ASSERT_FALSE(self.empty());

    // Real ticks, and a local time that stays at 10:15: one hour of day, with no hourly write.
    const platform::testing::FixedLocalTime clock({2024, 3, 5, 10, 15, 0, 0});
    dir.write("ROSTREL.INI", "[Settings]\r\nmaxModLevel=100\r\npCheck_Overmodulation=1\r\n");
    startUnit({"--power-up-stream", "fm", "--period", "20", "--overmodulation"});
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    ASSERT_EQ(d.normal(98500, false, false, false, false), 0);

    // Other tests broadcast on the same bus: only this process's kind-0 alarms count.
    ASSERT_TRUE(
        pumpUntil([&] { return !monitoredAlarms(monitor.out(), self, AlarmModulation).empty(); }, 10000))
        << monitor.out();
    const long long value = monitoredAlarms(monitor.out(), self, AlarmModulation).front();
    // The unit modulates at 110-125 %.
    EXPECT_GE(value, 110);
    EXPECT_LE(value, 125);
    const std::string line = "beltower 0 " + std::to_string(value) + "\n";
    EXPECT_TRUE(pumpUntil([&] { return listener.out().find(line) != std::string::npos; }, 10000))
        << listener.out();

    // Many more over-modulated samples in the same hour raise nothing more. A marker sent after them
    // follows every earlier signal of this process, so once the monitor shows it, it shows them all.
    const float samples = driverState().hourStatistics[HourSamples];
    ASSERT_TRUE(pumpUntil([&] { return driverState().hourStatistics[HourSamples] >= samples + 20; }, 10000));
    EXPECT_GE(driverState().hourStatistics[HourHighestModulation], 110.0f);
    d.stop();
    const std::string marker = "AlarmTestDone" + std::to_string(getpid());
    platform::broadcastToAllPrograms(marker, 0, 0);
    ASSERT_TRUE(
        pumpUntil([&] { return monitor.out().find('"' + marker + '"') != std::string::npos; }, 10000));
    EXPECT_EQ(monitoredAlarms(monitor.out(), self, AlarmModulation), std::vector<long long>{value});
}
