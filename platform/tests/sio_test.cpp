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

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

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

    // Opens COM3 `opens` times while something changes the name under it, looking only: the opens
    // that saw a node, and those of them whose node and link do not belong together.
    struct LookedOpens {
        int looked = 0;
        int mismatched = 0;
    };
    static LookedOpens lookAtOpens(int opens,
                                   const std::function<bool(const platform::SerialTarget&)>& belongTogether) {
        LookedOpens result;
        for (int i = 0; i < opens; ++i) {
            std::optional<platform::SerialTarget> seen;
            platform::serialReset(Port, 1024, 1024, [&](const platform::SerialTarget& t) {
                seen = t;
                return false;
            });
            if (!seen)
                continue;
            ++result.looked;
            if (!seen->link || !belongTogether(*seen))
                ++result.mismatched;
        }
        return result;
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

// A name of the settings that leads to the unit's link, which leads to its pty: the link that counts
// is the unit's, the one next to the device.
TEST_F(SioTest, AChainOfLinksShowsTheLastLinkBeforeTheDevice) {
    const std::string unitLink = dir.file("unit");
    const std::string name = dir.file("name");
    ASSERT_EQ(symlink(pty.slavePath().c_str(), unitLink.c_str()), 0);
    ASSERT_EQ(symlink("unit", name.c_str()), 0);
    dir.write("serial.ini", "[devices]\nCOM3=" + name + "\n");
    platform::SerialTarget seen;
    EXPECT_EQ(platform::serialReset(Port, 1024, 1024,
                                    [&](const platform::SerialTarget& t) {
                                        seen = t;
                                        return true;
                                    }),
              0);
    struct stat link {};
    struct stat device {};
    ASSERT_EQ(lstat(unitLink.c_str(), &link), 0);
    ASSERT_EQ(stat(pty.slavePath().c_str(), &device), 0);
    EXPECT_EQ(seen.name, name);
    EXPECT_TRUE(seen.pseudoTerminal);
    EXPECT_EQ(seen.node.inode, device.st_ino);
    ASSERT_TRUE(seen.link.has_value());
    EXPECT_EQ(seen.link->inode, link.st_ino);
    EXPECT_EQ(seen.link->changed.tv_nsec, link.st_ctim.tv_nsec);
}

// A unit started again on its link while the port looks at the name: the link shown is always the one
// that led to the node shown, never the one made just after the look.
TEST_F(SioTest, TheLinkShownIsTheOneThatLedToTheNodeWhileTheLinkIsMadeAgainAndAgain) {
    PtyPair other;
    ASSERT_TRUE(other.ok());
    const std::string unit = dir.file("unit");
    ASSERT_EQ(mkdir(dir.file("made").c_str(), 0700), 0);
    dir.write("serial.ini", "[devices]\nCOM3=" + unit + "\n");
    std::mutex lock;
    std::map<ino_t, dev_t> leadsTo; // every link made, by inode (all kept, so none is reused)
    auto makeLink = [&](int n) {
        const PtyPair& to = n % 2 ? other : pty;
        const std::string made = dir.file("made/" + std::to_string(n));
        struct stat st {};
        struct stat device {};
        if (symlink(to.slavePath().c_str(), made.c_str()) != 0 || lstat(made.c_str(), &st) != 0 ||
            stat(to.slavePath().c_str(), &device) != 0)
            return false;
        {
            const std::lock_guard<std::mutex> hold(lock);
            leadsTo[st.st_ino] = device.st_rdev;
        }
        const std::string next = dir.file("next");
        return link(made.c_str(), next.c_str()) == 0 && rename(next.c_str(), unit.c_str()) == 0;
    };
    ASSERT_TRUE(makeLink(0));
    std::atomic<bool> done{false};
    std::atomic<bool> madeAll{true};
    std::thread restarts([&] {
        for (int n = 1; !done && madeAll; ++n) {
            madeAll = makeLink(n);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    constexpr int Opens = 2000;
    const LookedOpens opens = lookAtOpens(Opens, [&](const platform::SerialTarget& seen) {
        const std::lock_guard<std::mutex> hold(lock);
        return leadsTo.at(seen.link->inode) == seen.node.device;
    });
    done = true;
    restarts.join();
    ASSERT_TRUE(madeAll);
    EXPECT_EQ(opens.mismatched, 0) << "of " << opens.looked;
    EXPECT_GT(opens.looked, Opens / 2);
}

// A folder link on the way that flips between two folders, each with its own link named as the
// settings say: the node shown is always the one that the link shown leads to, never one reached
// through the other folder between the two looks.
TEST_F(SioTest, TheNodeShownIsTheOneTheLinkShownLeadsToWhileAFolderOnTheWayFlips) {
    PtyPair other;
    ASSERT_TRUE(other.ok());
    for (const char* folder : {"a", "b"})
        ASSERT_EQ(mkdir(dir.file(folder).c_str(), 0700), 0);
    ASSERT_EQ(symlink(pty.slavePath().c_str(), dir.file("a/unit").c_str()), 0);
    ASSERT_EQ(symlink(other.slavePath().c_str(), dir.file("b/unit").c_str()), 0);
    struct stat unitLink {};
    struct stat unitDevice {};
    ASSERT_EQ(lstat(dir.file("a/unit").c_str(), &unitLink), 0);
    ASSERT_EQ(stat(pty.slavePath().c_str(), &unitDevice), 0);
    const std::string current = dir.file("current");
    ASSERT_EQ(symlink("a", current.c_str()), 0);
    dir.write("serial.ini", "[devices]\nCOM3=" + current + "/unit\n");
    std::atomic<bool> done{false};
    std::atomic<bool> flipped{true};
    std::thread flips([&] {
        const std::string next = dir.file("next");
        for (int n = 1; !done && flipped; ++n)
            flipped =
                symlink(n % 2 ? "b" : "a", next.c_str()) == 0 && rename(next.c_str(), current.c_str()) == 0;
    });
    // The flip lands between the looks a few times in ten thousand.
    constexpr int Opens = 20000;
    const LookedOpens opens = lookAtOpens(Opens, [&](const platform::SerialTarget& seen) {
        return (seen.link->inode == unitLink.st_ino) == (seen.node.device == unitDevice.st_rdev);
    });
    done = true;
    flips.join();
    ASSERT_TRUE(flipped);
    EXPECT_EQ(opens.mismatched, 0) << "of " << opens.looked;
    EXPECT_GT(opens.looked, Opens / 2);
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
