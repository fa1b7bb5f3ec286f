// The driver object against the simulated unit: commands, tries, the busy
// guard, abort, initialisation and stop.
#include "driver/serial_port.h"
#include "driver_fixture.h"
#include "platform/clock.h"
#include "platform/testing/line_holder.h"

#include <QTimer>

#include <algorithm>
#include <fstream>
#include <sstream>

using Bytes = std::vector<std::uint8_t>;

namespace {

// The longest time in ms between two writes in the unit's log ("<ms> TX <hex>" lines).
long longestPauseBetweenWrites(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    long longest = 0, last = -1;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long ms = 0;
        std::string tag;
        if (!(fields >> ms >> tag) || tag != "TX")
            continue;
        if (last >= 0)
            longest = std::max(longest, ms - last);
        last = ms;
    }
    return longest;
}

} // namespace

TEST_F(DriverFixture, TunesWithTheWorkedFramesInBothCodes) {
    startUnit({"--power-up-stream", "fm"});
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkDirect));
    EXPECT_EQ(d.normal(87500, false, false, false, false), 0);
    EXPECT_TRUE(d.isRunning());
    EXPECT_EQ(d.port->linkState, static_cast<std::uint32_t>(LinkData));
    EXPECT_TRUE(unitReceived({0x01, 0x4E, 0x08, 0x79, 0x18, 0xFF}));
    EXPECT_EQ(d.stop(), 0);
    EXPECT_FALSE(d.isRunning());

    startUnit({"--two-byte", "--power-up-stream", "fm"}, "stopBytes=10\r\nmotorola=1\r\n");
    QM40& two = driver();
    ASSERT_EQ(two.init(), 0);
    EXPECT_EQ(two.normal(87500, false, false, false, false), 0);
    EXPECT_TRUE(unitReceived({0x01, 0x4E, 0x08, 0x0F, 0x58, 0xFF}));
    two.stop();
}

TEST_F(DriverFixture, NoUnitGivesFourAfterTenTriesWithTheirAttemptEvents) {
    startUnit({"--no-answer", "all"});
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    window.attempts.clear();
    EXPECT_EQ(d.normal(98100, false, false, false, false), 4);
    EXPECT_EQ(window.attempts, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(d.isRunning());
    EXPECT_EQ(driverState().busyFlag, 0);
}

TEST_F(DriverFixture, ACommandFromInsideAWaitIsRefusedAsBusyAndSendsNothing) {
    startUnit({"--no-answer", "all"});
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    int nested = -1;
    QTimer::singleShot(150, [&] { nested = d.reset(ResetNoise); });
    EXPECT_EQ(d.normal(98100, false, false, false, false), 4);
    EXPECT_EQ(nested, 7);
    EXPECT_FALSE(unitReceived({0x01, 0x52}));
}

TEST_F(DriverFixture, AbortEndsTheCommandWithFiveAndTheNextOneRuns) {
    // Unpaced, so that no handler runs while a frame goes out: the abort lands in an answer wait,
    // not between two waits (where only the next try would see it). At once, so that it lands in the
    // first try's wait however busy the machine: a later timer could fire after the third try, which
    // the unit answers.
    startUnit({"--no-answer", "3"}, "stopBytes=10\r\npace=0\r\n");
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    QTimer::singleShot(0, [&] { d.abort(); });
    window.attempts.clear();
    // 5, not the 4 of a wait that ran out: the abort cut the wait short, and no try followed it.
    EXPECT_EQ(d.normal(98100, false, false, false, false), 5);
    EXPECT_EQ(window.attempts, std::vector<int>{0});
    EXPECT_EQ(d.abortRequest, 0);
    EXPECT_EQ(d.normal(98100, false, false, false, false), 0);
    d.stop();
}

TEST_F(DriverFixture, AnAbortFromAHandlerThatRanPastTheWaitsEndStillEndsWithFive) {
    startUnit({"--no-answer", "all"}, "stopBytes=10\r\npace=0\r\n");
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    // Fires while a try waits for its answer (the first, unless the machine is busy), and returns after
    // that wait's deadline.
    QTimer::singleShot(30, [&] {
        platform::Sleep(150);
        d.abort();
    });
    EXPECT_EQ(d.normal(98100, false, false, false, false), 5);
}

TEST_F(DriverFixture, AnEAnswerToTuningIsRejectedWithAStopAndTriedAgain) {
    startUnit({"--e-answer", "1"});
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    window.attempts.clear();
    EXPECT_EQ(d.normal(98100, false, false, false, false), 0);
    EXPECT_TRUE(window.traced("respuesta ambigua rechazada!!!\n"));
    // Try 0, the stop's pass 0, then try 1.
    EXPECT_EQ(window.attempts, (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(unitReceived(Bytes(10, 0x41)));
    d.stop();
}

TEST_F(DriverFixture, InitFindsTheTunerModeFromTheFirstFrame) {
    startUnit({"--power-up-stream", "am"});
    EXPECT_EQ(driver().init(), 0);
    EXPECT_EQ(qm->getSintoMode(), TunerAM);
    EXPECT_EQ(driverState().tunerModeCopy, TunerAM);

    startUnit({"--power-up-stream", "fm"});
    driverState().tunerModeCopy = TunerAM;
    EXPECT_EQ(driver().init(), 0);
    EXPECT_EQ(qm->getSintoMode(), TunerFM);
    EXPECT_TRUE(prompts.seen.empty());
}

TEST_F(DriverFixture, ALineAnotherProgramHoldsIsAnOpenFailureThatNamesTheDevice) {
    startUnit({"--power-up-stream", "fm"});
    {
        platform::testing::LineHolder other(dir.file("serial.ini"), 2);
        ASSERT_TRUE(other.holding()) << other.refusal();
        EXPECT_EQ(driver().init(), 1);
        ASSERT_EQ(prompts.seen.size(), 1u);
        EXPECT_EQ(prompts.seen[0].caption, "SerialPort error");
        EXPECT_EQ(prompts.seen[0].text,
                  "Cannot open COM port: " + unit->devicePath() + " is in use by another program");
        // Read as an absent unit, so a program offers demo mode.
        float version = -1;
        qm->getHardwareVersion(&version);
        EXPECT_EQ(version, 0.0f);
        EXPECT_TRUE(unit->received().empty());
    } // the other program dies
    EXPECT_EQ(driver().init(), 0);
    EXPECT_EQ(prompts.seen.size(), 1u);
}

TEST_F(DriverFixture, InitWithAMissingPortShowsTheBoxAndReturnsOne) {
    dir.write("serial.ini", "[devices]\r\nCOM2=" + dir.file("gone") + "\r\n");
    EXPECT_EQ(driver().init(), 1);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].caption, "SerialPort error");
    EXPECT_EQ(prompts.seen[0].text, "Cannot open COM port");
    // The object stays usable for demo mode.
    EXPECT_EQ(qm->enterDemoMode(), 0);
    float v = 0;
    qm->getHardwareVersion(&v);
    EXPECT_FLOAT_EQ(v, 1.7f);
    EXPECT_EQ(qm->normal(98100, false, false, false, false), 0);
    EXPECT_EQ(qm->stop(), 0);
    EXPECT_TRUE(qm->isRunning());
    EXPECT_FLOAT_EQ(driverState().measurementVector[SlotField], 59.0f);
}

TEST_F(DriverFixture, InitReadsTheAlarmKeysOfTheAlertPanelsFile) {
    struct Case {
        const char* file;
        std::int32_t mod, carrier, silence;
        std::uint8_t onCarrier, onMod, onSilence;
    } cases[] = {
        {"", 200, 0, -1, 0, 0, 0},
        {"[Settings]\r\nmaxModLevel=110\r\nminCarrierLevel= 45dB\r\nmaxSilenceTime=30\r\n"
         "pCheck_Carrier=1\r\npCheck_Overmodulation=0\r\npCheck_Silence=2\r\n",
         110, 45, 30, 1, 0, 1},
        {"[settings]\r\nPCHECK_SILENCE=abc\r\nmaxModLevel=-5\r\n", -5, 0, -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        startUnit({"--power-up-stream", "fm"});
        std::remove(dir.file("rostrel.INI").c_str());
        if (*c.file)
            dir.write("rostrel.INI", c.file);
        ASSERT_EQ(driver().init(), 0);
        const DriverState& s = driverState();
        EXPECT_EQ(s.maxModLevel, c.mod) << c.file;
        EXPECT_EQ(s.minCarrierLevel, c.carrier) << c.file;
        EXPECT_EQ(s.maxSilenceTime, c.silence) << c.file;
        EXPECT_EQ(s.pCheck_Carrier, c.onCarrier) << c.file;
        EXPECT_EQ(s.pCheck_Overmodulation, c.onMod) << c.file;
        EXPECT_EQ(s.pCheck_Silence, c.onSilence) << c.file;
    }
}

TEST_F(DriverFixture, StopOnASilentUnitTakesOnePass) {
    startUnit({});
    QM40& d = driver();
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;
    window.attempts.clear();
    EXPECT_EQ(d.stop(), 0);
    EXPECT_EQ(window.attempts, std::vector<int>{0});
}

TEST_F(DriverFixture, StopOnAUnitThatNeverFallsSilentGivesFour) {
    // Streaming every 5 ms, so that only a long stall of the unit looks like silence. A busy machine can
    // stall it that long: a run in which the unit's own log shows such a gap was silent indeed, proves
    // nothing, and is run again.
    for (int run = 0; run < 3; ++run) {
        startUnit({"--power-up-stream", "fm", "--ignore-bursts", "all", "--period", "5"},
                  "stopBytes=1\r\npace=0\r\n");
        QM40& d = driver();
        ASSERT_TRUE(d.port->openPort());
        d.port->linkState = LinkDirect;
        d.running = 1;
        window.attempts.clear();
        const int status = d.stop();
        const long stall = longestPauseBetweenWrites(unit->log());
        if (status != 4 && stall >= 100)
            continue;
        EXPECT_EQ(status, 4) << "longest pause of the unit " << stall << " ms";
        EXPECT_EQ(window.attempts.size(), 100u);
        EXPECT_EQ(window.attempts.back(), 99);
        EXPECT_FALSE(d.isRunning());
        return;
    }
    FAIL() << "the unit stalled in every run";
}

TEST_F(DriverFixture, StopAfterTheLineDroppedEndsTheMeasurementWithoutABurst) {
    startUnit({"--power-up-stream", "fm"});
    QM40& d = driver();
    ASSERT_EQ(d.init(), 0);
    ASSERT_EQ(d.normal(98100, false, false, false, false), 0);
    ASSERT_NE(driverState().collectorTimer, 0u);
    const auto before = unit->received().size();
    for (std::uint32_t state : {LinkNotConnected, LinkDialling, LinkAudio}) {
        d.running = 1;
        d.port->linkState = state;
        EXPECT_EQ(d.stop(), 0);
        EXPECT_FALSE(d.isRunning());
        EXPECT_EQ(driverState().collectorTimer, 0u);
    }
    EXPECT_EQ(unit->received().size(), before);
    // Commands are accepted again.
    EXPECT_NE(d.normal(98100, false, false, false, false), 3);
}

TEST_F(DriverFixture, IdentifiesTheUnit) {
    struct Case {
        std::vector<std::string> options;
        float version;
    } cases[] = {{{"--version", "1.7"}, 1.7f}, {{"--old"}, 1.0f}, {{"--no-answer", "all"}, 0.0f}};
    for (const auto& c : cases) {
        startUnit(c.options);
        QM40& d = driver();
        float v = -1;
        d.getHardwareVersion(&v);
        EXPECT_FLOAT_EQ(v, c.version);
        EXPECT_FLOAT_EQ(driverState().hardwareVersionCopy, c.version);
    }
}

TEST_F(DriverFixture, IdentifyWithoutAnOutputStillUpdatesTheCopy) {
    startUnit({"--version", "1.8"});
    QM40& d = driver();
    d.getHardwareVersion(nullptr);
    EXPECT_FLOAT_EQ(driverState().hardwareVersionCopy, 1.8f);
    EXPECT_FLOAT_EQ(d.hardwareVersion, 1.8f);
}

TEST_F(DriverFixture, EachObjectClosesTheNamedMutexItMade) {
    const auto mapped = [] {
        std::ifstream maps("/proc/self/maps");
        std::stringstream text;
        text << maps.rdbuf();
        return text.str().find("sem.QM60_access_mutex") != std::string::npos;
    };
    for (int cycle = 0; cycle < 2; ++cycle) {
        startUnit({"--power-up-stream", "fm"});
        ASSERT_EQ(driver().init(), 0);
        EXPECT_NE(qm->mutex, nullptr);
        EXPECT_TRUE(mapped());
        qm.reset();
        EXPECT_FALSE(mapped()) << "cycle " << cycle;
    }
}
