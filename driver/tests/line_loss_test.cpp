// A line that hangs up (the unit killed, the cable or adapter pulled): the
// driver lets the device go and opens it again, so a unit that comes back
// on the same device is read again.
#include "driver/serial_port.h"
#include "driver_fixture.h"
#include "platform/testing/pump_until.h"

using platform::testing::pumpUntil;

class LineLoss : public DriverFixture {
protected:
    // A unit behind a fixed link name, which a restarted unit takes over.
    void startUnitAtLink(std::vector<std::string> options) {
        options.insert(options.begin(), {"--link", link});
        unit = std::make_unique<unitsim::testing::SimProcess>(std::move(options));
        ASSERT_TRUE(unit->started());
        dir.write("serial.ini", "[comm]\r\nstopBytes=10\r\n[devices]\r\nCOM2=" + link + "\r\n");
    }

    const std::string link = dir.file("unit");
};

TEST_F(LineLoss, TheCollectorLetsAHungUpLineGoAndReadsTheUnitThatComesBack) {
    startUnitAtLink({"--period", "20", "--close-after-frames", "15"});
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    ASSERT_EQ(d.normal(98100, false, false, false, false), 0);
    const DriverState& s = driverState();
    ASSERT_TRUE(pumpUntil([&] { return !d.port->open; }, 5000));
    EXPECT_EQ(s.badReadCount, 0);
    EXPECT_NE(s.collectorTimer, 0u);
    ASSERT_TRUE(pumpUntil([&] { return !unit->running(); }, 3000));

    const float samples = s.hourStatistics[HourSamples];
    startUnitAtLink({"--period", "20", "--power-up-stream", "fm"});
    ASSERT_TRUE(pumpUntil([&] { return s.hourStatistics[HourSamples] >= samples + 3; }, 5000));
    EXPECT_TRUE(d.port->open);
}

TEST_F(LineLoss, TheNextCommandOpensTheDeviceAgain) {
    startUnitAtLink({"--period", "20", "--close-after-frames", "10"});
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    ASSERT_EQ(d.normal(98100, false, false, false, false), 0);
    ASSERT_TRUE(pumpUntil([&] { return !unit->running(); }, 5000));
    // Nothing at the device now: the stop cannot be sent.
    EXPECT_EQ(d.stop(), 5);
    EXPECT_FALSE(d.port->open);

    startUnitAtLink({"--period", "20"});
    EXPECT_EQ(d.stop(), 0);
    EXPECT_EQ(d.normal(101500, false, false, false, false), 0);
    EXPECT_TRUE(unitReceived({0x01, 0x4E, 0x08, 0x8B, 0x08, 0xFF}));
    EXPECT_EQ(d.stop(), 0);
}
