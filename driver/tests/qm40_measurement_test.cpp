// Measurements end to end: the simulated unit streams, the collector's
// timer files the frames, and the readers see converted values.
#include "driver/serial_port.h"
#include "driver_fixture.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/sio.h"
#include "platform/testing/pump_until.h"

using platform::testing::pumpUntil;
using Bytes = std::vector<std::uint8_t>;

TEST_F(DriverFixture, StreamedFramesReachTheMeasurementVector) {
    startUnit({"--power-up-stream", "fm", "--period", "20", "--version", "1.7"});
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    d.getHardwareVersion(nullptr);
    ASSERT_EQ(d.normal(98500, false, false, false, false), 0);
    ASSERT_TRUE(pumpUntil([] { return driverState().hourStatistics[HourSamples] >= 5; }, 3000));
    float v[19];
    ASSERT_EQ(d.getDatos(v), 19);
    EXPECT_GE(v[SlotModulation], 80.0f);
    EXPECT_LE(v[SlotModulation], 95.0f);
    EXPECT_NEAR(v[SlotAudioLeft], -10.0f, 3.0f);
    EXPECT_NEAR(v[SlotAudioRight], -10.0f, 3.0f);
    EXPECT_NEAR(v[SlotPilotError], 0.0f, 2.0f);
    EXPECT_NEAR(v[SlotField], 65.0f, 2.5f);
    EXPECT_NEAR(v[SlotRdsError], 0.0f, 50.0f);
    EXPECT_EQ(driverState().currentFrequency, 98500u);
    EXPECT_EQ(d.stop(), 0);
    EXPECT_EQ(driverState().collectorTimer, 0u);
}

// A client replaces its object while a measurement runs, the new one made before the old one goes,
// twice in a row: one collector reads each frame as it comes, and the new object's stop ends it.
TEST_F(DriverFixture, ReplacingTheObjectDuringAMeasurementLeavesOneCollector) {
    startUnit({"--power-up-stream", "fm", "--period", "20"});
    const DriverState& s = driverState();
    ASSERT_EQ(driver().init(), 0);
    ASSERT_EQ(qm->normal(98500, false, false, false, false), 0);
    ASSERT_TRUE(pumpUntil([&] { return s.hourStatistics[HourSamples] >= 3; }, 3000));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        QM40& d = driver();
        EXPECT_EQ(s.collectorTimer, 0u);
        ASSERT_EQ(d.init(), 0);
        ASSERT_EQ(d.normal(98500, false, false, false, false), 0);
        const float samples = s.hourStatistics[HourSamples];
        ASSERT_TRUE(pumpUntil([&] { return s.hourStatistics[HourSamples] >= samples + 5; }, 3000));
        EXPECT_EQ(s.badReadCount, 0);

        ASSERT_EQ(d.stopCollect(), 0);
        const float stopped = s.hourStatistics[HourSamples];
        // Nothing reads the line any more: the unit's frames pile up at the port.
        EXPECT_TRUE(pumpUntil([&] { return SioRxQue(d.port->port) >= 5 * 22; }, 3000));
        EXPECT_EQ(s.hourStatistics[HourSamples], stopped);
        ASSERT_EQ(d.startCollect(), 0);
    }
    EXPECT_EQ(qm->stop(), 0);
    EXPECT_EQ(s.collectorTimer, 0u);
}

TEST_F(DriverFixture, AnOverModulatedStationReadsAboveTheLimit) {
    startUnit({"--power-up-stream", "fm", "--period", "20", "--overmodulation"});
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    ASSERT_EQ(d.normal(98500, false, false, false, false), 0);
    ASSERT_TRUE(pumpUntil([] { return driverState().hourStatistics[HourSamples] >= 3; }, 3000));
    EXPECT_GE(driverState().hourStatistics[HourHighestModulation], 110.0f);
    d.stop();
}

TEST_F(DriverFixture, AFullFmSweepFillsTheSpectrumBuffer) {
    startUnit({"--version", "1.7"});
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    d.getHardwareVersion(nullptr);
    ASSERT_EQ(d.espectro(87500, 108000, 25, 6), 0);
    ASSERT_TRUE(pumpUntil([&] { return driverState().spectrumBuffer[820] != 0; }, 5000));
    EXPECT_TRUE(d.tramaEspectroRecibida());
    float level = 0;
    // The strongest station of the simulated band sits at 95.2 MHz.
    EXPECT_EQ(d.getEspectro(static_cast<unsigned long>(95200), &level), 0);
    EXPECT_NEAR(level, 70.0f, 1.5f);
    EXPECT_EQ(d.getEspectro(static_cast<unsigned long>(108000), &level), 0);
    EXPECT_NEAR(level, 12.0f, 1.5f);
    EXPECT_EQ(d.getEspectro(1024, &level), 8);
    EXPECT_EQ(level, 0.0f);
    EXPECT_EQ(d.stop(), 0);
    EXPECT_EQ(driverState().spectrumMode, 0);
}

// Commands a driver refuses before it sends anything, on a unit of the given version.
class Refusals : public DriverFixture {
protected:
    QM40& identifiedDriver(const char* version) {
        startUnit({"--version", version});
        QM40& d = driver();
        EXPECT_TRUE(d.port->openPort());
        d.port->linkState = LinkDirect;
        window.attempts.clear();
        d.getHardwareVersion(nullptr);
        identifyTries_ = window.attempts.size();
        return d;
    }

    // The unit received the identify command alone (tried again when a busy machine made its
    // answer late): anything sent since reaches it before this mark, which it ignores.
    void expectNothingSentSinceIdentify() {
        const Bytes mark{0x7E, 0x7E};
        ASSERT_EQ(SioPuts(qm->port->port, reinterpret_cast<const char*>(mark.data()), 2), 2);
        const Bytes received =
            unit->receivedWhen([&](const Bytes& bytes) { return occurrences(bytes, mark) > 0; });
        Bytes expected;
        for (std::size_t i = 0; i < identifyTries_; ++i)
            expected.insert(expected.end(), {0x01, 0x49, 0x00, 0x00, 0x00, 0xFF});
        expected.insert(expected.end(), mark.begin(), mark.end());
        EXPECT_EQ(received, expected);
    }

private:
    std::size_t identifyTries_ = 0;
};

TEST_F(Refusals, SweepsOutsideTheBuffer) {
    QM40& d = identifiedDriver("1.7");
    EXPECT_EQ(d.espectro(87500, 113100, 25, 6), 8);
    EXPECT_EQ(d.espectro(87000, 98000, 25, 6), 8);
    float level = -1;
    EXPECT_EQ(d.super(87000, level, nullptr), 8);
    expectNothingSentSinceIdentify();
}

TEST_F(Refusals, ValuesTheUnitsCodesCannotCarry) {
    // Older hardware: its level command has no sweep range of its own to refuse by.
    QM40& d = identifiedDriver("1.5");
    // 300 MHz would go out as 95.2 MHz; 194.1 MHz puts 0xFF into the frame.
    EXPECT_EQ(d.normal(300000, false, false, false, false), 8);
    EXPECT_EQ(d.lastStatus, 8);
    EXPECT_EQ(d.normal(194100, false, false, false, false), 8);
    EXPECT_EQ(d.normal(4294967296ul + 98100, false, false, false, false), 8);
    float level = -1;
    EXPECT_EQ(d.super(300000, level, nullptr), 8);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(d.espectro(87500, 108000, 25, 255), 8);
    EXPECT_EQ(d.espectro(87500, 108000, 25, -1), 8);
    EXPECT_EQ(d.espectro(87500, 300000, 25, 6), 8);
    d.twoByteCode = 1;
    EXPECT_EQ(d.normal(1621300, false, false, false, false), 8);
    EXPECT_EQ(d.running, 0);
    EXPECT_EQ(driverState().currentFrequency, 0u);
    EXPECT_EQ(driverState().spectrumMode, 0);
    expectNothingSentSinceIdentify();
}

TEST_F(Refusals, TunerModesTheFlagsByteCannotCarry) {
    QM40& d = identifiedDriver("1.5");
    // Mode 15 with every switch on gives the frame end as the flags byte; the others wrap round.
    const struct {
        std::int32_t mode;
        bool switches;
    } cases[] = {{15, true}, {-1, true}, {-1, false}, {16, false}, {17, true}};
    for (const auto& c : cases) {
        d.tunerMode = c.mode;
        EXPECT_EQ(d.normal(98100, c.switches, c.switches, c.switches, false), 8) << "mode " << c.mode;
        EXPECT_EQ(d.lastStatus, 8);
    }
    EXPECT_EQ(d.running, 0);
    EXPECT_EQ(driverState().currentFrequency, 0u);
    expectNothingSentSinceIdentify();
}

TEST_F(DriverFixture, ALevelOnSweepHardwareUsesAOnePointSweep) {
    startUnit({"--version", "1.7"});
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    d.getHardwareVersion(nullptr);
    // A step left at 0 by an earlier sweep must not stop the collector.
    driverState().spectrumStep = 0;
    float level = 0;
    int raw = 0;
    EXPECT_EQ(d.super(95200, level, &raw), 0);
    EXPECT_NEAR(level, 70.0f, 1.5f);
    EXPECT_EQ(raw, static_cast<int>(level * 2));
    EXPECT_EQ(driverState().spectrumMode, 0);
    EXPECT_EQ(driverState().collectorTimer, 0u);
}

TEST_F(DriverFixture, TuningStraightAfterASweepReadsEachFrameAsItComes) {
    startUnit({"--version", "1.7", "--period", "20"});
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    d.getHardwareVersion(nullptr);
    ASSERT_EQ(d.espectro(87500, 108000, 25, 6), 0);
    ASSERT_TRUE(pumpUntil([] { return driverState().spectrumReceived != 0; }, 5000));
    // No stop in between: the tuning itself ends the sweep.
    ASSERT_EQ(d.normal(98100, false, false, false, false), 0);
    EXPECT_EQ(driverState().spectrumMode, 0);
    const float samples = driverState().hourStatistics[HourSamples];
    ASSERT_TRUE(pumpUntil([&] { return driverState().hourStatistics[HourSamples] >= samples + 5; }, 3000));
    // A collector still in sweep mode lets some 30 frames pile up before each read.
    EXPECT_LT(SioRxQue(d.port->port), 5 * 22);
    EXPECT_EQ(d.stop(), 0);
}
