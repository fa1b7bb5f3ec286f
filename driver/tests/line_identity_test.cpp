// The serial port's rule for knowing its line again, on made-up nodes.
#include "driver/line_identity.h"

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

namespace {

using platform::SerialNode;
using platform::SerialTarget;

constexpr dev_t DevTmpFs = 5;
constexpr dev_t DevPts = 24;
constexpr dev_t TmpFs = 33;

SerialNode node(dev_t fileSystem, ino_t inode, dev_t device, long changedSec) {
    return SerialNode{fileSystem, inode, device, timespec{changedSec, 250}};
}

// The terminal /dev/pts/3 as handed out at `changedSec`.
SerialNode pts3(long changedSec) {
    return node(DevPts, 6, makedev(136, 3), changedSec);
}

SerialTarget hardware(const std::string& name, SerialNode n) {
    return SerialTarget{name, n, false, std::nullopt};
}

SerialTarget pty(const std::string& name, SerialNode n, std::optional<SerialNode> link = std::nullopt) {
    return SerialTarget{name, n, true, link};
}

} // namespace

TEST(LineIdentity, AHardwarePortIsItsNameAPtyTheSameTerminalOrALinkMadeAgain) {
    const SerialNode ttyUsb0 = node(DevTmpFs, 410, makedev(188, 0), 100);
    const SerialNode unitLink = node(TmpFs, 77, 0, 100);
    const SerialNode linkMadeAgain = node(TmpFs, 91, 0, 200);
    const SerialNode linkMadeAgainOnTheSameInode = node(TmpFs, 77, 0, 200);
    const struct {
        const char* what;
        SerialTarget first;
        SerialTarget now;
        bool same;
    } cases[] = {
        {"a hardware port that comes back", hardware("/dev/ttyUSB0", ttyUsb0),
         hardware("/dev/ttyUSB0", node(DevTmpFs, 533, makedev(188, 0), 200)), true},
        {"an adapter that comes back as another device", hardware("/dev/ttyUSB0", ttyUsb0),
         hardware("/dev/ttyUSB0", node(DevTmpFs, 540, makedev(188, 1), 200)), true},
        {"the unit's pty reopened", pty("/dev/pts/3", pts3(100)), pty("/dev/pts/3", pts3(100)), true},
        {"the named pty's number handed out again", pty("/dev/pts/3", pts3(100)),
         pty("/dev/pts/3", pts3(200)), false},
        {"the number behind a stale link handed out again", pty("/tmp/unit", pts3(100), unitLink),
         pty("/tmp/unit", pts3(200), unitLink), false},
        {"the unit started again on its link, same number", pty("/tmp/unit", pts3(100), unitLink),
         pty("/tmp/unit", pts3(200), linkMadeAgain), true},
        {"the link made again on the inode of the old one", pty("/tmp/unit", pts3(100), unitLink),
         pty("/tmp/unit", pts3(200), linkMadeAgainOnTheSameInode), true},
        {"the unit started again on its link, another number", pty("/tmp/unit", pts3(100), unitLink),
         pty("/tmp/unit", node(DevPts, 9, makedev(136, 6), 200), linkMadeAgain), true},
        {"the name changed by the settings", pty("/dev/pts/3", pts3(100)),
         pty("/dev/pts/4", node(DevPts, 7, makedev(136, 4), 200)), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sameLine(c.first, c.now), c.same) << c.what;
}
