// The unit's end of the pseudo-terminal.
#include "unitsim/pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

namespace unitsim {

Pty::Pty() {
    auto fail = [this](const std::string& what) {
        const int error = errno;
        close();
        throw std::system_error(error, std::generic_category(), what);
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        fail("posix_openpt");
    path_ = ptsname(master_);
    slaveHold_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveHold_ < 0)
        fail(path_);
    // Raw, or bytes such as 0x0D and 0x13 are changed or eaten on the way.
    termios t{};
    tcgetattr(slaveHold_, &t);
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(slaveHold_, TCSANOW, &t) != 0 ||
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0)
        fail("pty settings");
}

Pty::~Pty() {
    close();
}

void Pty::waitUntilRead(int limitMs) const {
    using namespace std::chrono;
    const auto end = steady_clock::now() + milliseconds(limitMs);
    // Bytes written to the master reach the slave's queue a moment later, and on a busy machine
    // that moment can be long: the line counts as read once its queue stayed empty for a while.
    constexpr auto Quiet = milliseconds(50);
    auto quietSince = steady_clock::now();
    int queued = 0;
    while (steady_clock::now() < end && steady_clock::now() - quietSince < Quiet) {
        std::this_thread::sleep_for(milliseconds(5));
        if (ioctl(slaveHold_, FIONREAD, &queued) != 0)
            break;
        if (queued > 0)
            quietSince = steady_clock::now();
    }
}

void Pty::close() {
    if (slaveHold_ >= 0)
        ::close(slaveHold_);
    if (master_ >= 0)
        ::close(master_);
    slaveHold_ = master_ = -1;
}

} // namespace unitsim
