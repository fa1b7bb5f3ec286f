// The collector step on a pty pair the test writes into, without a timer:
// the step is called directly.
#include "driver/collector.h"
#include "driver/qm40.h"
#include "driver/serial_port.h"
#include "driver/services.h"
#include "platform/clock.h"
#include "platform/sio.h"
#include "platform/testing/fake_pump.h"
#include "platform/testing/pty_pair.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using Bytes = std::vector<unsigned char>;

namespace {

struct Client : platform::Window {
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM w, platform::LPARAM) override {
        if (msg == platform::RegisterWindowMessage("QM_NEWFREC"))
            newFrequencies.push_back(static_cast<std::uint32_t>(w));
        if (msg == platform::RegisterWindowMessage("QM_ESPECTRODATA"))
            spectra.push_back(w);
        return 0;
    }
    std::vector<std::uint32_t> newFrequencies;
    std::vector<platform::WPARAM> spectra;
};

Bytes dataFrame(unsigned char letter, int dataBytes, unsigned char value = 0x40) {
    Bytes f{0x01, letter};
    f.insert(f.end(), static_cast<std::size_t>(dataBytes), value);
    f.push_back(0xFF);
    return f;
}

} // namespace

class CollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        driverState() = DriverState{};
        ASSERT_TRUE(pty.ok());
        dir.write("serial.ini", "[devices]\r\nCOM2=" + pty.slavePath() + "\r\n");
        SetModuleDirectory(dir.path() + "/");
        driverState().dataDir = dir.path() + "/";
        qm = std::make_unique<QM40>(nullptr);
        ASSERT_TRUE(qm->port->openPort());
    }

    // Writes the bytes and waits until the port has them all.
    void feed(const Bytes& bytes) {
        const int before = SioRxQue(qm->port->port);
        pty.write(bytes);
        // The port is readable as soon as part of the bytes arrived: wait on the count, by time.
        const auto start = platform::GetTickCount();
        while (SioRxQue(qm->port->port) < before + static_cast<int>(bytes.size()) &&
               platform::GetTickCount() - start < 2000)
            platform::Sleep(1);
    }

    platform::testing::FakePump pump;
    platform::testing::PtyPair pty;
    platform::testing::TempDir dir;
    std::unique_ptr<QM40> qm;
};

TEST_F(CollectorTest, WaitsForSixBytesBeforeReading) {
    driverState().badReadCount = 3;
    feed({0x01, 0x44, 0x01, 0x02, 0x03});
    EXPECT_EQ(collectorStep(), CollectorStep::Idle);
    EXPECT_EQ(driverState().badReadCount, 3);
}

TEST_F(CollectorTest, FilesAMeasurementFrame) {
    Bytes frame = dataFrame('D', 19);
    frame[2] = 100; // modulation code: 65.5 %
    feed(frame);
    EXPECT_EQ(collectorStep(), CollectorStep::Filed);
    EXPECT_EQ(driverState().rawPacket[0], 100);
    EXPECT_FLOAT_EQ(driverState().measurementVector[SlotModulation], 65.5f);
    EXPECT_EQ(driverState().dataLock, 0);
}

TEST_F(CollectorTest, FramesOfTheWrongLengthAreBadReads) {
    const Bytes frames[] = {dataFrame('D', 18),
                            dataFrame('D', 20),
                            dataFrame('d', 6),
                            dataFrame('d', 8),
                            {0x01, 0x4E, 0x00, 0x12, 0xFF, 0x00},
                            dataFrame('X', 10)};
    int expectedBad = 0;
    for (const Bytes& f : frames) {
        feed(f);
        // Pad so that even the shortest frame reaches six queued bytes.
        feed({0x00});
        EXPECT_EQ(collectorStep(), CollectorStep::BadRead) << int(f[1]) << " of " << f.size();
        EXPECT_EQ(driverState().badReadCount, ++expectedBad);
        SioRxClear(qm->port->port);
    }
    EXPECT_EQ(driverState().rawPacket[0], 0);
}

TEST_F(CollectorTest, TheThirtyFirstBadReadInARowReopensThePort) {
    for (int i = 1; i <= 30; ++i) {
        feed(dataFrame('X', 4));
        ASSERT_EQ(collectorStep(), CollectorStep::BadRead);
    }
    EXPECT_EQ(driverState().badReadCount, 30);
    EXPECT_EQ(qm->port->open, 1);
    feed(dataFrame('D', 19));
    EXPECT_EQ(collectorStep(), CollectorStep::Filed);
    EXPECT_EQ(driverState().badReadCount, 0);
    for (int i = 1; i <= 30; ++i) {
        feed(dataFrame('X', 4));
        collectorStep();
    }
    feed(dataFrame('X', 4));
    EXPECT_EQ(collectorStep(), CollectorStep::PortReopened);
    EXPECT_EQ(driverState().badReadCount, 0);
    EXPECT_EQ(qm->port->open, 1);
}

TEST_F(CollectorTest, ASweepWaitsForFourFifthsOfItsBytes) {
    DriverState& s = driverState();
    s.spectrumMode = 1;
    s.spectrumStart = 0;
    s.spectrumEnd = 840;
    s.spectrumStep = 4;
    Bytes sweep = dataFrame('>', 211, 50);
    feed(Bytes(sweep.begin(), sweep.begin() + 167));
    EXPECT_EQ(collectorStep(), CollectorStep::Idle);
    feed(Bytes(sweep.begin() + 167, sweep.end()));
    EXPECT_EQ(collectorStep(), CollectorStep::Filed);
    EXPECT_EQ(s.spectrumBuffer[0], 50);
    EXPECT_EQ(s.spectrumBuffer[840], 50);
    EXPECT_EQ(s.spectrumBuffer[841], 0);
    EXPECT_EQ(s.spectrumBuffer[1], 0);
}

TEST_F(CollectorTest, SpectrumFramesStayWithinTheirRangeAndTheBuffer) {
    DriverState& s = driverState();
    Client client;
    s.clientWindow = client.handle();
    s.spectrumStart = 10;
    s.spectrumEnd = 14;
    s.spectrumStep = 2;
    feed(dataFrame('>', 8, 7));
    EXPECT_EQ(collectorStep(), CollectorStep::Filed);
    EXPECT_EQ(s.spectrumBuffer[10], 7);
    EXPECT_EQ(s.spectrumBuffer[12], 7);
    EXPECT_EQ(s.spectrumBuffer[14], 7);
    EXPECT_EQ(s.spectrumBuffer[16], 0);
    EXPECT_TRUE(s.spectrumReceived);

    Bytes down = dataFrame('<', 3, 9);
    down[2] = 1;
    down[3] = 2;
    down[4] = 3;
    feed(down);
    EXPECT_EQ(collectorStep(), CollectorStep::Filed);
    EXPECT_EQ(s.spectrumBuffer[14], 1);
    EXPECT_EQ(s.spectrumBuffer[12], 2);
    EXPECT_EQ(s.spectrumBuffer[10], 3);

    // A step below one, or a range past the buffer's end, never writes outside it.
    s.spectrumStep = 0;
    s.spectrumStart = 1020;
    s.spectrumEnd = 1100;
    s.spectrumMode = 0;
    feed(dataFrame('>', 40, 5));
    EXPECT_EQ(collectorStep(), CollectorStep::Filed);
    EXPECT_EQ(s.spectrumBuffer[1023], 5);
    EXPECT_EQ(s.spectrumBuffer[1019], 0);

    while (!pump.queue.empty())
        pump.processPending();
    ASSERT_EQ(client.spectra.size(), 3u);
    EXPECT_EQ(client.spectra[0], reinterpret_cast<platform::WPARAM>(s.spectrumBuffer.data()));
    EXPECT_EQ(client.spectra[1], 0u);
}

TEST_F(CollectorTest, AFrequencyReportRetunesOnce) {
    DriverState& s = driverState();
    Client client;
    s.clientWindow = client.handle();
    s.currentFrequency = 98100;
    s.deviationHistory.add(100);
    const Bytes report{0x01, 0x4E, 0x00, 0x12, 0x6C, 0xFF};
    feed(report);
    EXPECT_EQ(collectorStep(), CollectorStep::Filed);
    EXPECT_EQ(s.currentFrequency, 107200u);
    EXPECT_EQ(s.deviationHistory.count, 0);
    feed(report);
    EXPECT_EQ(collectorStep(), CollectorStep::Filed);
    EXPECT_EQ(client.newFrequencies, std::vector<std::uint32_t>{107200});

    // Code 582 is 1000 kHz in AM.
    s.tunerModeCopy = TunerAM;
    feed({0x01, 0x4E, 0x00, 0x02, 0x46, 0xFF});
    EXPECT_EQ(collectorStep(), CollectorStep::Filed);
    EXPECT_EQ(s.currentFrequency, 1000u);
}

TEST_F(CollectorTest, AReportOutsideTheTunersBandIsABadRead) {
    DriverState& s = driverState();
    s.currentFrequency = 98100;
    s.hourStatistics[HourSamples] = 1;
    const struct {
        std::int32_t mode;
        unsigned char hi, lo;
    } reports[] = {{TunerFM, 0x00, 0x00},
                   {TunerFM, 0x0F, 0x53},
                   {TunerFM, 0xFF, 0xFE},
                   {TunerAM, 0x00, 0x10},
                   {TunerAM, 0x03, 0x9E}};
    int bad = 0;
    for (const auto& r : reports) {
        s.tunerModeCopy = r.mode;
        feed({0x01, 0x4E, 0x00, r.hi, r.lo, 0xFF});
        EXPECT_EQ(collectorStep(), CollectorStep::BadRead) << int(r.hi) << ' ' << int(r.lo);
        EXPECT_EQ(s.badReadCount, ++bad);
    }
    EXPECT_EQ(s.currentFrequency, 98100u);
    // No data file was written, neither for the frequency left nor for a made-up one.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".dat") << entry.path();
}

TEST_F(CollectorTest, StartingTwiceKeepsOneTimerAndStopForgetsIt) {
    EXPECT_EQ(qm->startCollect(), 0);
    EXPECT_EQ(qm->startCollect(), 0);
    EXPECT_EQ(pump.timers.size(), 1u);
    EXPECT_EQ(qm->stopCollect(), 0);
    EXPECT_TRUE(pump.timers.empty());
    EXPECT_EQ(driverState().collectorTimer, 0u);
    pump.timersAvailable = false;
    EXPECT_EQ(qm->startCollect(), 2);
}

// A client replaces its object while it collects, the new one made before the old one goes: the new
// object takes the module state with the collector stopped, ticking or parked, and the older object
// leaves alone the collector that the new one starts.
TEST_F(CollectorTest, AnObjectMadeWhileAnotherCollectsTakesTheCollectorStopped) {
    const DriverState& s = driverState();
    for (const bool parked : {false, true}) {
        SCOPED_TRACE(parked ? "parked on a quiet line" : "ticking");
        ASSERT_TRUE(qm->port->open || qm->port->openPort());
        ASSERT_EQ(qm->startCollect(), 0);
        if (parked) {
            pump.fireTimers();
            ASSERT_EQ(pump.watches.size(), 1u);
        }
        std::unique_ptr<QM40> older = std::move(qm);
        qm = std::make_unique<QM40>(nullptr);
        EXPECT_TRUE(pump.timers.empty());
        EXPECT_TRUE(pump.watches.empty());
        EXPECT_EQ(s.collectorTimer, 0u);

        ASSERT_EQ(qm->startCollect(), 0);
        EXPECT_EQ(older->stopCollect(), 0);
        older.reset();
        EXPECT_EQ(pump.timers.size(), 1u);
        EXPECT_NE(s.collectorTimer, 0u);
        EXPECT_EQ(qm->stopCollect(), 0);
        EXPECT_TRUE(pump.timers.empty());
        EXPECT_EQ(s.collectorTimer, 0u);
    }
}

// A tick of the running collector from inside a step's read takes nothing: the read gets its frame at
// once. A handler there that stops the collector ends the read, and the collector it starts again
// files the frame; one that replaces the object leaves the frame unfiled, and the new object's port is
// not counted as lost.
TEST_F(CollectorTest, ATickFromInsideAStepsReadLeavesTheFrameToTheRead) {
    const DriverState& s = driverState();
    Bytes frame = dataFrame('D', 19);
    frame[2] = 100;
    bool ran = false;
    ASSERT_EQ(qm->startCollect(), 0);
    feed(frame);
    pump.post([&] {
        pump.fireTimers();
        ran = true;
    });
    EXPECT_EQ(collectorStep(), CollectorStep::Filed);
    EXPECT_TRUE(ran);
    EXPECT_EQ(s.rawPacket[0], 100);

    frame[2] = 70;
    feed(frame);
    CollectorStep restarted = CollectorStep::Idle;
    pump.post([&] {
        qm->stopCollect();
        qm->startCollect();
        restarted = collectorStep();
    });
    EXPECT_EQ(collectorStep(), CollectorStep::Idle);
    EXPECT_EQ(restarted, CollectorStep::Filed);
    EXPECT_EQ(s.rawPacket[0], 70);
    EXPECT_EQ(s.badReadCount, 0);
    EXPECT_EQ(pump.timers.size(), 1u);

    frame[2] = 50;
    feed(frame);
    pump.post([&] { qm = std::make_unique<QM40>(nullptr); });
    EXPECT_EQ(collectorStep(), CollectorStep::Idle);
    EXPECT_EQ(s.rawPacket[0], 0);
    EXPECT_FALSE(s.collectorReopenTry);
    EXPECT_TRUE(pump.timers.empty());
}

// The timer stops while nothing at all waits at the port; input starts it
// again and the frame is filed at once.
TEST_F(CollectorTest, AQuietLineParksTheTimerUntilInputArrives) {
    const DriverState& s = driverState();
    ASSERT_EQ(qm->startCollect(), 0);
    // Part of a frame: the rest is on its way, so the ticks go on.
    feed({0x01, 0x44, 0x01});
    pump.fireTimers();
    EXPECT_EQ(pump.timers.size(), 1u);
    EXPECT_TRUE(pump.watches.empty());
    ASSERT_TRUE(qm->port->clearQueue(true));
    pump.fireTimers();
    EXPECT_TRUE(pump.timers.empty());
    EXPECT_EQ(pump.watches.size(), 1u);
    EXPECT_NE(s.collectorTimer, 0u);
    EXPECT_EQ(qm->startCollect(), 0);
    EXPECT_TRUE(pump.timers.empty());

    Bytes frame = dataFrame('D', 19);
    frame[2] = 100;
    feed(frame);
    pump.fireReadable();
    EXPECT_EQ(s.rawPacket[0], 100);
    ASSERT_EQ(pump.timers.size(), 1u);
    EXPECT_EQ(s.collectorTimer, pump.timers.begin()->first);
    EXPECT_TRUE(pump.watches.empty());

    // Quiet again, and stopped while parked: later input is left alone.
    pump.fireTimers();
    ASSERT_TRUE(pump.timers.empty());
    EXPECT_EQ(qm->stopCollect(), 0);
    EXPECT_EQ(s.collectorTimer, 0u);
    EXPECT_TRUE(pump.watches.empty());
    feed(dataFrame('D', 19, 0x22));
    pump.fireReadable();
    pump.fireTimers();
    while (!pump.queue.empty())
        pump.processPending();
    EXPECT_EQ(s.rawPacket[0], 100);
    EXPECT_TRUE(pump.timers.empty());
}

// A read that drains the device can leave a frame in the port's queue, and
// the device will not tell of it: the read itself wakes the collector.
TEST_F(CollectorTest, AFrameLeftBehindByAnotherReadWakesAParkedCollector) {
    const DriverState& s = driverState();
    ASSERT_EQ(qm->startCollect(), 0);
    pump.fireTimers();
    ASSERT_TRUE(pump.timers.empty());
    Bytes bytes{0x01, 'A', 0x00, 0x00, 0x00, 0xFF};
    Bytes frame = dataFrame('D', 19);
    frame[2] = 100;
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    feed(bytes);
    unsigned char answer[MaxFrameSearch];
    ASSERT_EQ(qm->port->receiveFrame(answer, MaxFrameSearch, 100), 6);
    pump.fireReadable();
    while (!pump.queue.empty())
        pump.processPending();
    EXPECT_EQ(s.rawPacket[0], 100);
    EXPECT_EQ(pump.timers.size(), 1u);
}

// A port that cannot be watched for input cannot wake a parked collector:
// the timer ticks on through the quiet line and files what comes later.
TEST_F(CollectorTest, APortThatCannotBeWatchedKeepsTheTimerTicking) {
    const DriverState& s = driverState();
    pump.watchesAvailable = false;
    ASSERT_EQ(qm->startCollect(), 0);
    pump.fireTimers();
    pump.fireTimers();
    EXPECT_EQ(pump.timers.size(), 1u);
    EXPECT_EQ(s.collectorParkedPort, -1);

    Bytes frame = dataFrame('D', 19);
    frame[2] = 100;
    feed(frame);
    pump.fireTimers();
    EXPECT_EQ(s.rawPacket[0], 100);
    EXPECT_EQ(qm->stopCollect(), 0);
    EXPECT_TRUE(pump.timers.empty());
}

// A port closed under a parked collector, and a line that hung up, leave the
// timer running: its ticks open the device again.
TEST_F(CollectorTest, ALostOrClosedLineKeepsTheTimerRunning) {
    ASSERT_EQ(qm->startCollect(), 0);
    pump.fireTimers();
    ASSERT_TRUE(pump.timers.empty());
    ASSERT_TRUE(qm->port->closePort());
    while (!pump.queue.empty())
        pump.processPending();
    EXPECT_EQ(pump.timers.size(), 1u);
    EXPECT_TRUE(pump.watches.empty());

    ASSERT_TRUE(qm->port->openPort());
    pty.closeAll();
    pump.fireTimers();
    pump.fireTimers();
    EXPECT_EQ(pump.timers.size(), 1u);
    EXPECT_TRUE(pump.watches.empty());
    EXPECT_NE(driverState().collectorTimer, 0u);
}
