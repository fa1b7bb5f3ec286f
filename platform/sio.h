#pragma once
// A serial-port library over POSIX termios with the calls and result codes
// of the WSC32 library the driver was written against: negative results are
// errors, SioGetc gives -100 when nothing is queued, SioPutc and SioFlow
// give 0 on success.
//
// Port n (0-based, COM1 = 0) is the device /dev/ttyS<n>, unless section
// [devices] of a serial.ini names another device for "COM<n+1>".
//
// An open port is this process's alone: SioReset of a device that another
// program holds gives IE_NOPEN, with EBUSY as SioWinError. The hold ends
// with the port's close or the program's end, a killed program's too.
#include <sys/types.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Result codes.
constexpr int WSC_NO_DATA = -100;
constexpr int WSC_RANGE = -101;
constexpr int WSC_ABORTED = -102;
constexpr int WSC_WIN32ERR = -103;
constexpr int IE_BADID = -1;
constexpr int IE_OPEN = -2;
constexpr int IE_NOPEN = -3;
constexpr int IE_MEMORY = -4;
constexpr int IE_DEFAULT = -5;
constexpr int IE_HARDWARE = -10;
constexpr int IE_BYTESIZE = -11;
constexpr int IE_BAUDRATE = -12;

// Parity codes.
constexpr int NoParity = 0;
constexpr int OddParity = 1;
constexpr int EvenParity = 2;
constexpr int MarkParity = 3;
constexpr int SpaceParity = 4;

int SioReset(int port, int rxQueSize, int txQueSize);
int SioParms(int port, int parity, int stopBitsCode, int dataBits);
int SioBaud(int port, int baudCode);
int SioRxClear(int port);
int SioTxClear(int port);
int SioDTR(int port, char cmd); // 'S' set, 'C' clear, 'R' read
int SioRTS(int port, char cmd);
int SioFlow(int port, char cmd); // 'H' hardware, 'S' software, 'N' none
int SioDone(int port);
int SioPutc(int port, char ch);
int SioPuts(int port, const char* bytes, unsigned count);
int SioGetc(int port);
int SioRxQue(int port);
int SioTxQue(int port);
// The system error code behind the last WSC_WIN32ERR (an errno value).
int SioWinError();

namespace platform {

// The serial.ini files consulted for [devices], first match wins.
void setSerialConfigFiles(std::vector<std::string> files);
std::string serialDevicePath(int port);

// A node of the file system as stat() shows it. A pseudo-terminal's node is
// made anew each time its number is handed out, a link's each time the link
// is made: the change time tells one making from the next.
struct SerialNode {
    dev_t fileSystem = 0;
    ino_t inode = 0;
    dev_t device = 0; // what a device node stands for
    timespec changed{};
};
bool sameNode(const SerialNode& a, const SerialNode& b);

// What a port's device name leads to, found without opening the device.
struct SerialTarget {
    std::string name;            // serialDevicePath's
    SerialNode node;             // the node the name leads to, through any links
    bool pseudoTerminal = false; // a node of a devpts file system
    // The link that leads to the node, the last of a chain of links (a name
    // of the settings that leads to the unit's link); none when the name is
    // no link.
    std::optional<SerialNode> link;
};

// SioReset that first asks `accept` about what the port's name leads to, and
// opens the device only when accepted: that very node, even when the name
// leads elsewhere by then. A refusal gives IE_NOPEN with ESTALE as
// SioWinError, and the device was never opened. A name whose links change
// at each look gives IE_NOPEN with EAGAIN, unasked.
int serialReset(int port, int rxQueSize, int txQueSize,
                const std::function<bool(const SerialTarget&)>& accept);
// The descriptor of an open port, for waiting on input; -1 when closed.
int serialDescriptor(int port);
// Runs `fn` once, from a later pump, when the open port has input for its
// reader: the device turns readable or hangs up, a read leaves bytes in the
// port's queue, or the port is closed. False when the port is closed, already
// holds input, or cannot be watched. One watch per port; a new one replaces it.
bool serialWatchInput(int port, std::function<void()> fn);
void serialUnwatchInput(int port);
// Waits up to `ms` for input on the port without running any handler.
void serialWaitInput(int port, unsigned ms);
// True when `result` (of a read, write or queue call) comes from a line that
// hung up or failed, not from a full one: the device must be opened again.
bool serialLineFailed(int result);

} // namespace platform
