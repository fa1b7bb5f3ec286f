// The serial library on a pty pair: device mapping, set-up, bytes both ways, faults, one holder a line.
#include "platform/sio.h"
#include "platform/testing/line_holder.h"
#include "platform/testing/open_watch.h"
#include "platform/testing/other_user.h"
#include "platform/testing/pty_pair.h"
#include "platform/testing/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

using platform::testing::LineHolder;
using platform::testing::OpenWatch;
using platform::testing::PtyPair;
using platform::testing::TempDir;

class SioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        dir.write("serial.ini", "[devices]\nCOM3=" + pty.slavePath() + "\n");
        platform::setSerialConfigFiles({dir.file("serial.ini")});
    }
    void TearDown() override {
        SioDone(Port);
        platform::setSerialConfigFiles({"serial.ini"});
    }

    static constexpr int Port = 2; // COM3
    PtyPair pty;
    TempDir dir;
};

TEST_F(SioTest, MapsThePortToItsDeviceAndFallsBackToTtyS) {
    EXPECT_EQ(platform::serialDevicePath(Port), pty.slavePath());
    EXPECT_EQ(platform::serialDevicePath(0), "/dev/ttyS0");
}

TEST_F(SioTest, OpensConfiguresAndMovesBytesBothWays) {
    ASSERT_EQ(SioReset(Port, 1024, 1024), 0);
    EXPECT_EQ(SioReset(Port, 1024, 1024), IE_OPEN);
    EXPECT_EQ(SioParms(Port, NoParity, 0, 8), 0);
    EXPECT_EQ(SioBaud(Port, 9), 0);
    EXPECT_EQ(SioBaud(Port, 10), IE_BAUDRATE);
    // A pty has no modem lines; setting them is accepted.
    EXPECT_EQ(SioDTR(Port, 'S'), 0);
    EXPECT_EQ(SioRTS(Port, 'S'), 0);
    EXPECT_EQ(SioFlow(Port, 'N'), 0);

    EXPECT_EQ(SioGetc(Port), WSC_NO_DATA);
    // Bytes a cooked line would change: CR, XOFF, 0xFF.
    pty.write(std::vector<unsigned char>{0x01, 0x0D, 0x13, 0xFF});
    platform::serialWaitInput(Port, 1000);
    EXPECT_EQ(SioRxQue(Port), 4);
    EXPECT_EQ(SioGetc(Port), 0x01);
    EXPECT_EQ(SioGetc(Port), 0x0D);
    EXPECT_EQ(SioRxQue(Port), 2);
    EXPECT_EQ(SioRxClear(Port), 0);
    EXPECT_EQ(SioGetc(Port), WSC_NO_DATA);

    EXPECT_EQ(SioPutc(Port, 'A'), 0);
    EXPECT_EQ(SioPuts(Port, "\x01N\xFF", 3), 3);
    EXPECT_EQ(pty.readFor(100), (std::vector<unsigned char>{'A', 0x01, 'N', 0xFF}));
    EXPECT_EQ(SioTxQue(Port), 0);
    EXPECT_EQ(SioDone(Port), 0);
    EXPECT_EQ(SioDone(Port), IE_BADID);
}

TEST_F(SioTest, RefusesBadPortsAndMissingDevices) {
    EXPECT_EQ(SioReset(-1, 1024, 1024), IE_BADID);
    EXPECT_EQ(SioGetc(Port), IE_BADID);
    dir.write("serial.ini", "[devices]\nCOM3=" + dir.file("nothing-here") + "\n");
    EXPECT_EQ(SioReset(Port, 1024, 1024), IE_NOPEN);
    dir.write("serial.ini", "[devices]\nCOM3=/dev/null\n");
    EXPECT_EQ(SioReset(Port, 1024, 1024), IE_HARDWARE);
}

TEST_F(SioTest, AnOpenShowsWhatTheNameLeadsToAndADeviceRefusedThenIsNeverOpened) {
    const std::string link = dir.file("unit");
    ASSERT_EQ(symlink(pty.slavePath().c_str(), link.c_str()), 0);
    dir.write("serial.ini", "[devices]\nCOM3=" + link + "\n");
    OpenWatch watch(pty.slavePath());
    ASSERT_TRUE(watch.ok());
    platform::SerialTarget seen;
    EXPECT_EQ(platform::serialReset(Port, 1024, 1024,
                                    [&](const platform::SerialTarget& t) {
                                        seen = t;
                                        return false;
                                    }),
              IE_NOPEN);
    EXPECT_EQ(SioWinError(), ESTALE);
    EXPECT_EQ(platform::serialDescriptor(Port), -1);
    EXPECT_EQ(watch.opens(), 0);

    struct stat device {};
    struct stat name {};
    ASSERT_EQ(stat(pty.slavePath().c_str(), &device), 0);
    ASSERT_EQ(lstat(link.c_str(), &name), 0);
    EXPECT_EQ(seen.name, link);
    EXPECT_TRUE(seen.pseudoTerminal);
    EXPECT_EQ(seen.node.device, device.st_rdev);
    EXPECT_EQ(seen.node.inode, device.st_ino);
    ASSERT_TRUE(seen.link.has_value());
    EXPECT_EQ(seen.link->inode, name.st_ino);

    EXPECT_EQ(platform::serialReset(Port, 1024, 1024, [](const platform::SerialTarget&) { return true; }), 0);
    EXPECT_EQ(watch.opens(), 1);
    EXPECT_EQ(SioDone(Port), 0);

    // A device that is no pty, named directly.
    dir.write("serial.ini", "[devices]\nCOM3=/dev/null\n");
    platform::serialReset(Port, 1024, 1024, [&](const platform::SerialTarget& t) {
        seen = t;
        return false;
    });
    EXPECT_FALSE(seen.pseudoTerminal);
    EXPECT_FALSE(seen.link.has_value());
}

TEST_F(SioTest, AVanishedLineGivesAnErrorNotAHang) {
    ASSERT_EQ(SioReset(Port, 1024, 1024), 0);
    pty.closeAll();
    // The queue count too reports the fault, rather than an empty line.
    EXPECT_EQ(SioRxQue(Port), WSC_WIN32ERR);
    EXPECT_TRUE(platform::serialLineFailed(WSC_WIN32ERR));
    EXPECT_EQ(SioGetc(Port), WSC_WIN32ERR);
    EXPECT_NE(SioWinError(), 0);
    EXPECT_LT(SioPutc(Port, 'A'), 0);
    EXPECT_TRUE(platform::serialLineFailed(WSC_WIN32ERR));
}

TEST_F(SioTest, AFullLineIsNoLineFault) {
    ASSERT_EQ(SioReset(Port, 1024, 1024), 0);
    // The far end never reads: the line fills, and a write that finds no room is cut short.
    const std::string block(4096, 'A');
    int written = 4096;
    for (int i = 0; i < 200 && written == 4096; ++i)
        written = SioPuts(Port, block.data(), 4096);
    EXPECT_LT(written, 4096);
    EXPECT_GE(written, 0);
    EXPECT_EQ(SioPutc(Port, 'A'), WSC_WIN32ERR);
    EXPECT_FALSE(platform::serialLineFailed(WSC_WIN32ERR));
    EXPECT_FALSE(platform::serialLineFailed(WSC_NO_DATA));
}

TEST_F(SioTest, ALineIsHeldByOneProgramUntilItClosesOrDies) {
    const std::string ini = dir.file("serial.ini");
    {
        LineHolder other(ini, Port + 1);
        ASSERT_TRUE(other.holding()) << other.refusal();
        EXPECT_EQ(SioReset(Port, 1024, 1024), IE_NOPEN);
        EXPECT_EQ(SioWinError(), EBUSY);
    } // killed, as by a crash: the system lets the line go
    ASSERT_EQ(SioReset(Port, 1024, 1024), 0);
    {
        LineHolder other(ini, Port + 1);
        EXPECT_EQ(other.refusal(), "refused -3 " + std::to_string(EBUSY) + "\n");
    }
    ASSERT_EQ(SioDone(Port), 0);
    LineHolder other(ini, Port + 1);
    EXPECT_TRUE(other.holding()) << other.refusal();
}

// Run as a user other than root, where exclusive mode would have locked the line after a killed
// holder while the pty pair, as a simulated unit, keeps its own descriptor of the line open.
TEST_F(SioTest, AKilledHolderLeavesTheLineToTheNextProgramOfAUserOtherThanRoot) {
    const uid_t user = platform::testing::unprivilegedUser();
    if (geteuid() == 0) {
        // The user's own device and files, as a user who runs the programs has them.
        ASSERT_EQ(chown(pty.slavePath().c_str(), user, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    }
    const std::string ini = dir.file("serial.ini");
    {
        LineHolder first(ini, Port + 1, user);
        ASSERT_TRUE(first.holding()) << first.refusal();
        LineHolder second(ini, Port + 1, user);
        EXPECT_EQ(second.refusal(), "refused -3 " + std::to_string(EBUSY) + "\n");
    } // the holder is killed, as by kill -9
    LineHolder next(ini, Port + 1, user);
    EXPECT_TRUE(next.holding()) << next.refusal();
}
