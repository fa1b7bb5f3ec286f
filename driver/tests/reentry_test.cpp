// Handlers that call the driver from inside one of its waits, against the
// simulated unit: the driver's waits run the caller's timers and posted
// messages, so these calls arrive while another call is half done.
#include "driver/collector.h"
#include "driver/driver_call.h"
#include "driver/serial_port.h"
#include "driver_fixture.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/sio.h"
#include "platform/testing/pump_until.h"

#include <QTimer>

#include <functional>

using Bytes = std::vector<std::uint8_t>;
using platform::testing::pumpUntil;

namespace {

const Bytes IdentifyFrame{0x01, 0x49, 0x00, 0x00, 0x00, 0xFF};

bool contains(const Bytes& bytes, const std::string& text) {
    return occurrences(bytes, Bytes(text.begin(), text.end())) > 0;
}

} // namespace

TEST_F(DriverFixture, IdentifyAndModemCallsDuringAPacedWriteSendNothing) {
    // 20 ms after each byte: the tuning frame takes 120 ms to go out, pumping all along.
    startUnit({}, "stopBytes=10\r\npace=20\r\n");
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    float version = -1;
    int dial = -1, resume = -1, at = -1;
    bool reopened = true;
    QTimer::singleShot(30, [&] {
        d.getHardwareVersion(&version);
        dial = d.dialRemoteServer("5551234");
        resume = d.ResumeConnection();
        at = d.AT_Command("ATZ", nullptr);
        d.HangUp();
        reopened = d.resetPuerto();
    });
    EXPECT_EQ(d.normal(98100, false, false, false, false), 0);
    // The version known before, and the busy status from each modem operation.
    EXPECT_FLOAT_EQ(version, 1.0f);
    EXPECT_EQ(dial, 7);
    EXPECT_EQ(resume, 7);
    EXPECT_EQ(at, 7);
    EXPECT_FALSE(reopened);
    // The tuning frame reached the unit whole, and nothing else did.
    const Bytes received = unit->received();
    EXPECT_EQ(occurrences(received, {0x01, 0x4E, 0x08, 0x87, 0x00, 0xFF}), 1u);
    EXPECT_EQ(occurrences(received, IdentifyFrame), 0u);
    EXPECT_FALSE(contains(received, "ATD"));
    EXPECT_FALSE(contains(received, "ATZ"));
    EXPECT_FALSE(contains(received, "+++"));
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkData));
    EXPECT_EQ(d.stop(), 0);

    // With no other command running, identification asks the unit.
    d.getHardwareVersion(&version);
    EXPECT_FLOAT_EQ(version, 1.7f);
}

TEST_F(DriverFixture, TheObjectEndedInsideTheCollectorsReadIsFreedWhenTheReadReturns) {
    startUnit({"--power-up-stream", "fm", "--period", "20"});
    DriverState& s = driverState();
    s.driverInstance = new QM40(&window);
    QM40* d = s.driverInstance;
    ASSERT_EQ(d->init(), 0);
    ASSERT_EQ(d->normal(98100, false, false, false, false), 0);
    // The test takes the collector's steps itself, so that the handler surely runs inside one.
    d->stopCollect();
    ASSERT_TRUE(pumpUntil([&] { return SioRxQue(d->port->port) >= 22; }));
    const std::size_t burstsBefore = occurrences(unit->received(), Bytes(10, 0x41));
    const std::int32_t badReads = s.badReadCount;
    // The power button's sequence: stop, then end the driver.
    bool ran = false;
    int stopped = -1;
    platform::pump().post([&] {
        stopped = s.driverInstance->stop();
        terminateDriverInstance();
        ran = true;
    });
    EXPECT_EQ(collectorStep(), CollectorStep::Idle);
    EXPECT_TRUE(ran);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(s.driverInstance, nullptr);
    EXPECT_EQ(s.collectorPort, nullptr);
    EXPECT_EQ(s.collectorTimer, 0u);
    EXPECT_TRUE(s.retiredDrivers.empty());
    EXPECT_EQ(s.callDepth, 0);
    EXPECT_EQ(s.badReadCount, badReads);
    EXPECT_GT(occurrences(unit->received(), Bytes(10, 0x41)), burstsBefore);
}

TEST_F(DriverFixture, AnObjectDeletedInsideTheCollectorsReadLeavesThePortToTheRead) {
    startUnit({"--power-up-stream", "fm", "--period", "20"});
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    ASSERT_EQ(d.normal(98100, false, false, false, false), 0);
    d.stopCollect();
    ASSERT_TRUE(pumpUntil([&] { return SioRxQue(d.port->port) >= 22; }));
    // An embedding program deletes its own object from a handler.
    platform::pump().post([&] { qm.reset(); });
    EXPECT_EQ(collectorStep(), CollectorStep::Idle);
    EXPECT_EQ(qm, nullptr);
    EXPECT_TRUE(driverState().retiredPorts.empty());
    EXPECT_EQ(driverState().collectorPort, nullptr);
}

TEST_F(DriverFixture, EndingTheObjectInsideACommandsWaitEndsTheCommandAtOnce) {
    startUnit({"--no-answer", "all"});
    DriverState& s = driverState();
    s.driverInstance = new QM40(nullptr);
    QM40* d = s.driverInstance;
    ASSERT_TRUE(d->port->openPort());
    d->port->linkState = LinkDirect;
    std::int32_t depthInside = -1;
    QTimer::singleShot(150, [&] {
        depthInside = s.callDepth;
        terminateDriverInstance();
    });
    int status = -1;
    {
        const DriverCall call;
        status = d->normal(98100, false, false, false, false);
        // Still alive until the outermost call returns, and refusing to touch the line.
        ASSERT_EQ(s.retiredDrivers.size(), 1u);
        EXPECT_EQ(d->normal(98100, false, false, false, false), 5);
    }
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(status, 5);
    EXPECT_TRUE(s.retiredDrivers.empty());
    // The wait ended on the end of the object, not after the ten tries.
    EXPECT_LE(occurrences(unit->received(), {0x01, 0x4E}), 2u);
}

// A handler inside the collector's read stops the collector: the read ends there and files nothing.
// Stopped with the unit, then a level read on a unit that sweeps, whose own collector files the level's
// frame (the one sample taken) while the stopped step is still on the stack.
TEST_F(DriverFixture, AStopFromInsideTheCollectorsReadEndsThatRead) {
    startUnit({"--power-up-stream", "fm", "--period", "20", "--version", "1.7"});
    const DriverState& s = driverState();
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    d.getHardwareVersion(nullptr);
    ASSERT_EQ(d.normal(98100, false, false, false, false), 0);
    int status = -1;
    float level = 0;
    const struct {
        const char* what;
        std::function<void()> handler;
        float filed;
    } cases[] = {
        {"the collector alone, the unit streaming on", [&] { d.stopCollect(); }, 0},
        {"the unit, then a level read",
         [&] {
             d.stop();
             status = d.super(98100, level, nullptr);
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The test takes the step itself, so that the handler surely runs inside it.
        d.stopCollect();
        ASSERT_TRUE(pumpUntil([&] { return SioRxQue(d.port->port) >= 22; }));
        ASSERT_EQ(d.startCollect(), 0);
        const float samples = s.hourStatistics[HourSamples];
        const std::int32_t badReads = s.badReadCount;
        platform::pump().post(c.handler);
        EXPECT_EQ(collectorStep(), CollectorStep::Idle);
        EXPECT_EQ(s.hourStatistics[HourSamples], samples + c.filed);
        EXPECT_EQ(s.badReadCount, badReads);
        EXPECT_EQ(s.collectorTimer, 0u);
    }
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(s.collectorStepRunning);
}
