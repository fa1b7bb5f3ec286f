// The serial-port library over termios.
#include "platform/sio.h"

#include "platform/profile.h"
#include "platform/pump.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <map>

namespace {

constexpr int MaxPorts = 256;

struct PortState {
    int fd = -1;
    std::deque<unsigned char> rx;     // bytes read from the device, not yet taken
    std::function<void()> inputWatch; // serialWatchInput's; empty when none
};

std::map<int, PortState>& ports() {
    static std::map<int, PortState> p;
    return p;
}

std::vector<std::string>& configFiles() {
    static std::vector<std::string> f{"serial.ini"};
    return f;
}

int lastSystemError = 0;

PortState* openPort(int port) {
    auto it = ports().find(port);
    return it == ports().end() || it->second.fd < 0 ? nullptr : &it->second;
}

// Hands the port's input watch to the pump: it runs once the caller's read is over.
void releaseInputWatch(PortState& p) {
    if (!p.inputWatch)
        return;
    platform::pump().unwatchReadable(p.fd);
    platform::pump().post(std::move(p.inputWatch));
    p.inputWatch = nullptr;
}

void runInputWatch(int port) {
    PortState* p = openPort(port);
    if (!p || !p->inputWatch)
        return;
    auto fn = std::move(p->inputWatch);
    p->inputWatch = nullptr;
    fn();
}

int systemError(int err) {
    lastSystemError = err;
    return WSC_WIN32ERR;
}

// Moves what the device holds into the port's queue; negative on a fault.
int fill(PortState& p) {
    unsigned char buf[4096];
    for (;;) {
        ssize_t n = read(p.fd, buf, sizeof buf);
        if (n > 0) {
            p.rx.insert(p.rx.end(), buf, buf + n);
            if (static_cast<size_t>(n) < sizeof buf)
                return 0;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        if (n == 0) {
            // In raw mode without a minimum count an empty line also reads 0; only a hang-up is a fault.
            pollfd pfd{p.fd, POLLIN, 0};
            if (poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR)))
                return systemError(EIO);
            return 0;
        }
        return systemError(errno);
    }
}

bool waitWritable(int fd, int ms) {
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, ms) > 0 && (p.revents & POLLOUT);
}

platform::SerialNode nodeOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_rdev, st.st_ctim};
}

// What a look along `path` found: the links on the way, in order (none when `path` is no link), and
// the node they lead to.
struct Way {
    std::vector<platform::SerialNode> links;
    struct stat end {};
};

// Nothing, with errno set, when a step cannot be looked at or the links go round. Each link is looked
// at and read through one handle: a folder on the way that changes between the two cannot pair one
// link's node with another's target.
std::optional<Way> linksOnTheWay(std::string path) {
    constexpr int MostLinks = 40; // as the system's own limit
    Way way;
    for (int step = 0; step <= MostLinks; ++step) {
        const int at = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (at < 0)
            return std::nullopt;
        struct stat st {};
        if (fstat(at, &st) != 0) {
            const int err = errno;
            close(at);
            errno = err;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            close(at);
            way.end = st;
            return way;
        }
        way.links.push_back(nodeOf(st));
        char target[PATH_MAX];
        const ssize_t n = readlinkat(at, "", target, sizeof target);
        const int err = errno;
        close(at);
        if (n < 0 || static_cast<size_t>(n) >= sizeof target) {
            errno = n < 0 ? err : ENAMETOOLONG;
            return std::nullopt;
        }
        // A relative target starts where the link is.
        const auto slash = path.rfind('/');
        path = target[0] == '/' || slash == std::string::npos
                   ? std::string(target, n)
                   : path.substr(0, slash + 1) + std::string(target, n);
    }
    errno = ELOOP;
    return std::nullopt;
}

bool sameLinks(const std::vector<platform::SerialNode>& a, const std::vector<platform::SerialNode>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), platform::sameNode);
}

// A handle on the node that `path` leads to, and the links it was reached through: the links are
// looked at before and after the handle is taken, and a name whose links changed in between (a unit
// started again on its link), or whose second look ends at another node than the handle's (a folder
// link on the way flipped twice), is looked at again. -1 with errno set when none could be taken.
int handleOnTarget(const std::string& path, std::vector<platform::SerialNode>& links) {
    constexpr int Looks = 3;
    for (int look = 0; look < Looks; ++look) {
        const auto before = linksOnTheWay(path);
        if (!before)
            return -1;
        // A handle on the node, not an open of the device: opening a terminal has effects of its own.
        const int handle = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (handle < 0)
            return -1;
        const auto after = linksOnTheWay(path);
        struct stat taken {};
        if (after && sameLinks(before->links, after->links) && fstat(handle, &taken) == 0 &&
            taken.st_dev == after->end.st_dev && taken.st_ino == after->end.st_ino) {
            links = after->links;
            return handle;
        }
        close(handle);
    }
    errno = EAGAIN;
    return -1;
}

// Opens the device that `path` leads to when `accept` takes it; -1 with errno set when not.
int openAccepted(const std::string& path, const std::function<bool(const platform::SerialTarget&)>& accept) {
    constexpr int Flags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    std::vector<platform::SerialNode> links;
    const int handle = handleOnTarget(path, links);
    if (handle < 0)
        return -1;
    platform::SerialTarget target{path, {}, false, std::nullopt};
    struct stat st {};
    struct statfs fs {};
    if (fstat(handle, &st) != 0 || fstatfs(handle, &fs) != 0) {
        const int err = errno;
        close(handle);
        errno = err;
        return -1;
    }
    target.node = nodeOf(st);
    target.pseudoTerminal = fs.f_type == DEVPTS_SUPER_MAGIC;
    if (!links.empty())
        target.link = links.back();
    if (accept && !accept(target)) {
        close(handle);
        errno = ESTALE;
        return -1;
    }
    // Through the handle: the node accepted, wherever the name leads by now.
    int fd = open(("/proc/self/fd/" + std::to_string(handle)).c_str(), Flags);
    if (fd < 0 && errno == ENOENT) {
        // No /proc: by name, and only the node accepted is kept.
        fd = open(path.c_str(), Flags);
        struct stat opened {};
        if (fd >= 0 && (fstat(fd, &opened) != 0 || !platform::sameNode(nodeOf(opened), target.node))) {
            close(fd);
            fd = -1;
            errno = ESTALE;
        }
    }
    const int err = errno;
    close(handle);
    errno = err;
    return fd;
}

int withAttributes(int port, auto change) {
    PortState* p = openPort(port);
    if (!p)
        return IE_BADID;
    termios t{};
    if (tcgetattr(p->fd, &t) != 0)
        return systemError(errno);
    const int r = change(t);
    if (r < 0)
        return r;
    if (tcsetattr(p->fd, TCSANOW, &t) != 0)
        return systemError(errno);
    return 0;
}

int modemLine(int port, char cmd, int bit) {
    PortState* p = openPort(port);
    if (!p)
        return IE_BADID;
    int status = 0;
    int r = 0;
    switch (cmd) {
    case 'S': r = ioctl(p->fd, TIOCMBIS, &bit); break;
    case 'C': r = ioctl(p->fd, TIOCMBIC, &bit); break;
    case 'R':
        if (ioctl(p->fd, TIOCMGET, &status) != 0)
            return 0;
        return (status & bit) ? 1 : 0;
    default: return WSC_RANGE;
    }
    // A pseudo-terminal has no modem lines and refuses them; that is no fault.
    if (r != 0 && errno != ENOTTY && errno != EINVAL)
        return systemError(errno);
    return 0;
}

} // namespace

namespace platform {

void setSerialConfigFiles(std::vector<std::string> files) {
    configFiles() = std::move(files);
}

bool sameNode(const SerialNode& a, const SerialNode& b) {
    return a.fileSystem == b.fileSystem && a.inode == b.inode && a.device == b.device &&
           a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
}

std::string serialDevicePath(int port) {
    const std::string key = "COM" + std::to_string(port + 1);
    for (const std::string& file : configFiles()) {
        Profile devices("devices", file);
        if (auto v = devices.read(key)) {
            const auto end = v->find_last_not_of(" \t");
            if (end != std::string::npos)
                return v->substr(0, end + 1);
        }
    }
    return "/dev/ttyS" + std::to_string(port);
}

int serialDescriptor(int port) {
    PortState* p = openPort(port);
    return p ? p->fd : -1;
}

bool serialWatchInput(int port, std::function<void()> fn) {
    PortState* p = openPort(port);
    if (!p || !p->rx.empty() || !fn)
        return false;
    if (!pump().watchReadable(p->fd, [port] { runInputWatch(port); }))
        return false;
    p->inputWatch = std::move(fn);
    return true;
}

void serialUnwatchInput(int port) {
    PortState* p = openPort(port);
    if (!p || !p->inputWatch)
        return;
    p->inputWatch = nullptr;
    pump().unwatchReadable(p->fd);
}

void serialWaitInput(int port, unsigned ms) {
    PortState* p = openPort(port);
    if (!p || !p->rx.empty())
        return;
    pollfd pfd{p->fd, POLLIN, 0};
    poll(&pfd, 1, static_cast<int>(ms));
}

} // namespace platform

int SioReset(int port, int rxQueSize, int txQueSize) {
    return platform::serialReset(port, rxQueSize, txQueSize, nullptr);
}

int platform::serialReset(int port, int, int, const std::function<bool(const SerialTarget&)>& accept) {
    if (port < 0 || port >= MaxPorts)
        return IE_BADID;
    if (openPort(port))
        return IE_OPEN;
    const int fd = openAccepted(platform::serialDevicePath(port), accept);
    if (fd < 0) {
        // EBUSY here: another program holds the line in exclusive mode (TIOCEXCL). Ours hold it by
        // the lock below, whose refusal reads EBUSY too.
        lastSystemError = errno;
        return IE_NOPEN;
    }
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        close(fd);
        return IE_HARDWARE;
    }
    // One program per line: a second one would retune the unit under the first. Taken before any
    // setting changes, so that a refused opener leaves the holder's line as it was. The lock holds
    // against root too, and the system drops it when its holder ends, killed or not. Exclusive mode
    // would not: it outlives a killed holder while another descriptor keeps the line open, and
    // then locks every later user but root out.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        lastSystemError = errno == EWOULDBLOCK ? EBUSY : errno;
        close(fd);
        return IE_NOPEN;
    }
    // Raw mode: no byte may be changed or eaten by the line discipline.
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
    ports()[port] = PortState{fd, {}, {}};
    return 0;
}

int SioParms(int port, int parity, int stopBitsCode, int dataBits) {
    if (parity < NoParity || parity > SpaceParity || stopBitsCode < 0 || stopBitsCode > 2)
        return WSC_RANGE;
    if (dataBits < 5 || dataBits > 8)
        return IE_BYTESIZE;
    return withAttributes(port, [&](termios& t) {
        static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
        t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
        t.c_cflag |= sizes[dataBits - 5];
        if (stopBitsCode != 0)
            t.c_cflag |= CSTOPB;
        switch (parity) {
        case OddParity: t.c_cflag |= PARENB | PARODD; break;
        case EvenParity: t.c_cflag |= PARENB; break;
        case MarkParity: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case SpaceParity: t.c_cflag |= PARENB | CMSPAR; break;
        default: break;
        }
        return 0;
    });
}

int SioBaud(int port, int baudCode) {
    static const speed_t speeds[] = {B110, B300, B1200, B2400, B4800, B9600, B19200, B38400, B57600, B115200};
    if (baudCode < 0 || baudCode > 9)
        return IE_BAUDRATE;
    return withAttributes(port, [&](termios& t) {
        cfsetispeed(&t, speeds[baudCode]);
        cfsetospeed(&t, speeds[baudCode]);
        return 0;
    });
}

int SioRxClear(int port) {
    PortState* p = openPort(port);
    if (!p)
        return IE_BADID;
    p->rx.clear();
    tcflush(p->fd, TCIFLUSH);
    return 0;
}

int SioTxClear(int port) {
    PortState* p = openPort(port);
    if (!p)
        return IE_BADID;
    tcflush(p->fd, TCOFLUSH);
    return 0;
}

int SioDTR(int port, char cmd) {
    return modemLine(port, cmd, TIOCM_DTR);
}

int SioRTS(int port, char cmd) {
    return modemLine(port, cmd, TIOCM_RTS);
}

int SioFlow(int port, char cmd) {
    if (cmd != 'H' && cmd != 'S' && cmd != 'N')
        return WSC_RANGE;
    return withAttributes(port, [&](termios& t) {
        t.c_cflag &= ~CRTSCTS;
        t.c_iflag &= ~(IXON | IXOFF);
        if (cmd == 'H')
            t.c_cflag |= CRTSCTS;
        else if (cmd == 'S')
            t.c_iflag |= IXON | IXOFF;
        return 0;
    });
}

int SioDone(int port) {
    PortState* p = openPort(port);
    if (!p)
        return IE_BADID;
    releaseInputWatch(*p);
    platform::pump().forgetDescriptor(p->fd);
    close(p->fd);
    ports().erase(port);
    return 0;
}

int SioPutc(int port, char ch) {
    PortState* p = openPort(port);
    if (!p)
        return IE_BADID;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ssize_t n = write(p->fd, &ch, 1);
        if (n == 1)
            return 0;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            waitWritable(p->fd, 100);
            continue;
        }
        return systemError(n < 0 ? errno : EIO);
    }
    return systemError(EAGAIN);
}

int SioPuts(int port, const char* bytes, unsigned count) {
    PortState* p = openPort(port);
    if (!p)
        return IE_BADID;
    unsigned done = 0;
    while (done < count) {
        ssize_t n = write(p->fd, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<unsigned>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitWritable(p->fd, 100))
                break;
            continue;
        }
        return systemError(n < 0 ? errno : EIO);
    }
    return static_cast<int>(done);
}

int SioGetc(int port) {
    PortState* p = openPort(port);
    if (!p)
        return IE_BADID;
    if (p->rx.empty()) {
        const int r = fill(*p);
        if (r < 0)
            return r;
        if (p->rx.empty())
            return WSC_NO_DATA;
    }
    const unsigned char b = p->rx.front();
    p->rx.pop_front();
    // The device is drained now and will not wake a watcher of what is left.
    if (!p->rx.empty())
        releaseInputWatch(*p);
    return b;
}

int SioRxQue(int port) {
    PortState* p = openPort(port);
    if (!p)
        return IE_BADID;
    int waiting = 0;
    if (ioctl(p->fd, FIONREAD, &waiting) != 0)
        return systemError(errno);
    if (waiting == 0 && p->rx.empty()) {
        // A line whose far end hung up holds nothing and never will: that is a fault, not a quiet line.
        pollfd pfd{p->fd, POLLIN, 0};
        if (poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR)))
            return systemError(EIO);
    }
    return static_cast<int>(p->rx.size()) + waiting;
}

int SioTxQue(int port) {
    PortState* p = openPort(port);
    if (!p)
        return IE_BADID;
    int pending = 0;
    if (ioctl(p->fd, TIOCOUTQ, &pending) != 0)
        return 0;
    return pending;
}

int SioWinError() {
    return lastSystemError;
}

namespace platform {

bool serialLineFailed(int result) {
    return result == WSC_WIN32ERR && lastSystemError != EAGAIN && lastSystemError != EWOULDBLOCK;
}

} // namespace platform
