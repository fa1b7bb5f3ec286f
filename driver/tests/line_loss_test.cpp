// A line that hangs up (the unit killed, the cable or adapter pulled): the
// driver lets the device go and opens it again, so a unit that comes back
// on the same device is read again, and a terminal that another program got
// under the unit's old name is left alone.
#include "driver/serial_port.h"
#include "driver_fixture.h"
#include "platform/testing/open_watch.h"
#include "platform/testing/pty_number_taker.h"
#include "platform/testing/pump_until.h"
#include "platform/testing/terminal_settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using platform::testing::OpenWatch;
using platform::testing::PtyNumberTaker;
using platform::testing::pumpUntil;
using platform::testing::sameSettings;
using platform::testing::settingsAt;

namespace {

// Whether a program could lock the terminal at `path` for itself now: nobody else holds it.
bool lockable(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return locked;
}

// What waits at a non-blocking master: the bytes written to its terminal.
std::vector<unsigned char> bytesAt(int master) {
    std::vector<unsigned char> bytes;
    unsigned char buf[512];
    ssize_t n;
    while ((n = read(master, buf, sizeof buf)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    return bytes;
}

} // namespace

class LineLoss : public DriverFixture {
protected:
    // A unit behind a fixed link name, which a restarted unit takes over; serial.ini names `name`,
    // the link or a name that leads to it.
    void startUnitAtLink(std::vector<std::string> options, const std::string& name = {}) {
        options.insert(options.begin(), {"--link", link});
        unit = std::make_unique<unitsim::testing::SimProcess>(std::move(options));
        ASSERT_TRUE(unit->started());
        dir.write("serial.ini",
                  "[comm]\r\nstopBytes=10\r\n[devices]\r\nCOM2=" + (name.empty() ? link : name) + "\r\n");
    }

    // The driver measures on the unit, which is then killed: its link stays behind.
    void measureAndCrash(QM40& d) {
        ASSERT_TRUE(d.port->openPort());
        d.port->linkState = LinkDirect;
        ASSERT_EQ(d.normal(98100, false, false, false, false), StatusOk);
        unit->crash();
        ASSERT_TRUE(pumpUntil([&] { return !d.port->open; }, 5000));
    }

    // A driver measures on a unit named through its link or by its pty; the unit is killed, and once
    // the driver has let the line go, another program gets the pty's number. Null when a third program
    // got the number first each time, as the tests that run beside this one may.
    std::unique_ptr<PtyNumberTaker> giveTheUnitsNumberAway(bool throughLink) {
        for (int attempt = 0; attempt < Attempts && !HasFatalFailure(); ++attempt) {
            startUnitAtLink({"--period", "20"});
            if (!throughLink)
                dir.write("serial.ini",
                          "[comm]\r\nstopBytes=10\r\n[devices]\r\nCOM2=" + unit->devicePath() + "\r\n");
            measureAndCrash(driver());
            auto other = std::make_unique<PtyNumberTaker>(unit->devicePath());
            if (other->found())
                return other;
        }
        return nullptr;
    }

    void collectorReadsTheUnitThatComesBack(const std::string& name);

    static constexpr int Attempts = 10;
    const std::string link = dir.file("unit");
};

TEST_F(LineLoss, TheCollectorLetsAHungUpLineGoAndReadsTheUnitThatComesBack) {
    // serial.ini names the unit's link, or a link of the user's own that leads to it.
    for (const bool chain : {false, true}) {
        SCOPED_TRACE(chain ? "through a chain of links" : "through the unit's link");
        const std::string name = chain ? dir.file("analyzer") : link;
        if (chain) {
            ASSERT_EQ(symlink("unit", name.c_str()), 0);
        }
        collectorReadsTheUnitThatComesBack(name);
        qm.reset();
        // It takes its link with it as it ends.
        unit.reset();
    }
}

void LineLoss::collectorReadsTheUnitThatComesBack(const std::string& name) {
    startUnitAtLink({"--period", "20", "--close-after-frames", "15"}, name);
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
    startUnitAtLink({"--period", "20", "--power-up-stream", "fm"}, name);
    ASSERT_TRUE(pumpUntil([&] { return s.hourStatistics[HourSamples] >= samples + 3; }, 5000));
    EXPECT_TRUE(d.port->open);
}

TEST_F(LineLoss, TheNextCommandOpensTheDeviceAgain) {
    // The unit keeps the line for a second: a loaded machine's Normal takes longer than ten frames.
    startUnitAtLink({"--period", "20", "--close-after-frames", "50"});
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

// The number of a killed unit's pty goes to the next program that asks for one: the driver, trying
// the name once a second and at each command, must not take that program's terminal.
TEST_F(LineLoss, AnotherProgramsTerminalUnderTheUnitsOldNameIsLeftAlone) {
    for (const bool throughLink : {true, false}) {
        SCOPED_TRACE(throughLink ? "a stale link" : "the pty named in serial.ini");
        const std::unique_ptr<PtyNumberTaker> other = giveTheUnitsNumberAway(throughLink);
        ASSERT_TRUE(other) << "other programs kept taking the unit's number first";
        const std::string unitDevice = unit->devicePath();
        const std::string name = throughLink ? link : unitDevice;
        QM40& d = *qm;
        const termios before = settingsAt(unitDevice);
        OpenWatch watch(unitDevice);
        ASSERT_TRUE(watch.ok());
        window.traces.clear();
        platform::PumpDelay(2500);
        EXPECT_EQ(d.stop(), StatusNotSent);
        EXPECT_FALSE(d.port->open);
        EXPECT_EQ(d.port->errorText(LastSerialError),
                  "Cannot open COM port: " + name + " leads to another program's terminal now");

        EXPECT_EQ(watch.opens(), 0);
        EXPECT_TRUE(sameSettings(settingsAt(unitDevice), before));
        EXPECT_TRUE(bytesAt(other->master()).empty());
        EXPECT_TRUE(lockable(unitDevice));
        EXPECT_TRUE(window.traces.empty());
        EXPECT_TRUE(prompts.seen.empty());
        qm.reset();
    }
}

// A new driver object (the program started again) meets the link a killed unit left: the link is
// older than the terminal it leads to, which is another program's.
TEST_F(LineLoss, AStaleLinkIsNotFollowedAtTheFirstOpen) {
    const std::unique_ptr<PtyNumberTaker> other = giveTheUnitsNumberAway(true);
    ASSERT_TRUE(other) << "other programs kept taking the unit's number first";
    qm.reset();
    const std::string unitDevice = unit->devicePath();
    const termios before = settingsAt(unitDevice);
    OpenWatch watch(unitDevice);
    ASSERT_TRUE(watch.ok());
    prompts.seen.clear();

    QM40& d = driver();
    EXPECT_EQ(d.init(), 1);
    EXPECT_FALSE(d.port->open);
    const std::string text = "Cannot open COM port: " + link + " leads to another program's terminal now";
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].text, text);
    EXPECT_EQ(prompts.seen[0].caption, "SerialPort error");
    EXPECT_EQ(d.port->errorText(LastSerialError), text);

    EXPECT_EQ(watch.opens(), 0);
    EXPECT_TRUE(sameSettings(settingsAt(unitDevice), before));
    EXPECT_TRUE(bytesAt(other->master()).empty());
    EXPECT_TRUE(lockable(unitDevice));
}

// A unit started again on its link makes the link anew, and may get the number its pty had: here the
// test plays that unit on the pty that got the number.
TEST_F(LineLoss, TheUnitStartedAgainOnItsLinkIsTakenAgainUnderTheSameNumber) {
    const std::unique_ptr<PtyNumberTaker> unitAgain = giveTheUnitsNumberAway(true);
    ASSERT_TRUE(unitAgain) << "other programs kept taking the unit's number first";
    const std::string unitDevice = unit->devicePath();
    ASSERT_EQ(unlink(link.c_str()), 0);
    ASSERT_EQ(symlink(unitDevice.c_str(), link.c_str()), 0);

    const DriverState& s = driverState();
    const float samples = s.hourStatistics[0];
    const std::vector<unsigned char> dataFrame{0x01, 0x44, 0x7C, 0x69, 0x6A, 0x01, 0x2F, 0x94,
                                               0x6C, 0x72, 0x66, 0x63, 0x68, 0x64, 0x0B, 0x80,
                                               0x83, 0x06, 0xDE, 0xA9, 0x3F, 0xFF};
    EXPECT_TRUE(pumpUntil(
        [&] {
            // The unit streams; a full line (nobody reads yet) drops the frame.
            (void)!write(unitAgain->master(), dataFrame.data(), dataFrame.size());
            return s.hourStatistics[0] >= samples + 3;
        },
        5000));
    EXPECT_TRUE(qm->port->open);
    EXPECT_FALSE(lockable(unitDevice));
}
