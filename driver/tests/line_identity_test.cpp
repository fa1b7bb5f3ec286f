// The serial port's rule for knowing its line again, on made-up nodes.
#include "driver/line_identity.h"

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

namespace {

using platform::SerialNode;
using platform::SerialTarget;

// These three file-system ids only need to differ from one another; each made-up node names one of
// them as the file system it lives on.
constexpr dev_t DevTmpFs = 5;
constexpr dev_t DevPts = 24;
constexpr dev_t TmpFs = 33;

// Every node built here carries 250 ns in its change time, so a link and a pty stamped in the same
// second compare equal unless a case builds the timespec itself.
SerialNode node(dev_t fileSystem, ino_t inode, dev_t device, long changedSec) {
    return SerialNode{fileSystem, inode, device, timespec{changedSec, 250}};
}

// The terminal /dev/pts/3 as handed out at `changedSec`.
SerialNode pts3(long changedSec) {
    // The inode and device are the same on every call, so two of these nodes differ only by change
    // time, which is how the cases stand for the number handed out again.
    return node(DevPts, 6, makedev(136, 3), changedSec);
}

// The flag in SerialTarget is false here and true in pty(); the optional last node is the link the
// name goes through, as the cases use it.
SerialTarget hardware(const std::string& name, SerialNode n, std::optional<SerialNode> link = std::nullopt) {
    return SerialTarget{name, n, false, link};
}

SerialTarget pty(const std::string& name, SerialNode n, std::optional<SerialNode> link = std::nullopt) {
    return SerialTarget{name, n, true, link};
}

} // namespace

// Traced from the rows: on a first open, a link whose change time is earlier than its pty's means
// foreign, even at 100 s 249 ns against 250 ns, while equal times do not. With a stored pty, a
// link with a new inode or a later time means the unit started again, unless the pty changed after
// that link too, as at 300 against 200.
TEST(LineIdentity, AHardwarePortIsItsNameAPtyTheSameTerminalOrOneALinkWasMadeForSince) {
    const SerialNode ttyUsb0 = node(DevTmpFs, 410, makedev(188, 0), 100);
    const SerialNode unitLink = node(TmpFs, 77, 0, 100);
    const SerialNode linkMadeAgain = node(TmpFs, 91, 0, 200);
    const SerialNode linkMadeAgainOnTheSameInode = node(TmpFs, 77, 0, 200);
    // An empty optional: nothing was stored from an earlier open, so only the node now found and
    // its link decide.
    const std::optional<SerialTarget> firstOpen;
    const struct {
        const char* what;
        std::optional<SerialTarget> ours;
        SerialTarget now;
        // The expected answer of anotherProgramsTerminal: true when the line found now must not be
        // taken for ours.
        bool foreign;
    } cases[] = {
        {"a hardware port that comes back", hardware("/dev/ttyUSB0", ttyUsb0),
         hardware("/dev/ttyUSB0", node(DevTmpFs, 533, makedev(188, 0), 200)), false},
        {"an adapter that comes back as another device", hardware("/dev/ttyUSB0", ttyUsb0),
         hardware("/dev/ttyUSB0", node(DevTmpFs, 540, makedev(188, 1), 200)), false},
        {"a hardware port behind a link older than its node", firstOpen,
         hardware("/dev/unit", ttyUsb0, node(TmpFs, 78, 0, 50)), false},
        {"the unit's pty reopened", pty("/dev/pts/3", pts3(100)), pty("/dev/pts/3", pts3(100)), false},
        {"the named pty's number handed out again", pty("/dev/pts/3", pts3(100)),
         pty("/dev/pts/3", pts3(200)), true},
        {"the number behind a stale link handed out again", pty("/tmp/unit", pts3(100), unitLink),
         pty("/tmp/unit", pts3(200), unitLink), true},
        {"the unit started again on its link, same number", pty("/tmp/unit", pts3(100), unitLink),
         pty("/tmp/unit", pts3(200), linkMadeAgain), false},
        {"the link made again on the inode of the old one", pty("/tmp/unit", pts3(100), unitLink),
         pty("/tmp/unit", pts3(200), linkMadeAgainOnTheSameInode), false},
        {"the unit started again on its link, another number", pty("/tmp/unit", pts3(100), unitLink),
         pty("/tmp/unit", node(DevPts, 9, makedev(136, 6), 200), linkMadeAgain), false},
        {"the link made again, then its number handed out again", pty("/tmp/unit", pts3(100), unitLink),
         pty("/tmp/unit", pts3(300), linkMadeAgain), true},
        {"the name changed by the settings", pty("/dev/pts/3", pts3(100)),
         pty("/dev/pts/4", node(DevPts, 7, makedev(136, 4), 200)), false},
        {"a first open of a pty named directly", firstOpen, pty("/dev/pts/3", pts3(200)), false},
        {"a first open through a link made for the pty", firstOpen, pty("/tmp/unit", pts3(100), unitLink),
         false},
        {"a first open through a link made in the pty's tick", firstOpen,
         pty("/tmp/unit", pts3(100), node(TmpFs, 77, 0, 100)), false},
        {"a first open through a link older than the pty", firstOpen, pty("/tmp/unit", pts3(200), unitLink),
         true},
        {"a first open through a link a nanosecond older than the pty", firstOpen,
         pty("/tmp/unit", pts3(100), SerialNode{TmpFs, 77, 0, timespec{100, 249}}), true},
    };
    // Each row's text goes with its failure, so a broken row names itself.
    for (const auto& c : cases)
        EXPECT_EQ(anotherProgramsTerminal(c.ours, c.now), c.foreign) << c.what;
}
