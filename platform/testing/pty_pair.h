#pragma once
// A pseudo-terminal pair for tests: the test plays the far end on the
// master side; the code under test opens the slave by its path.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace platform::testing {

class PtyPair {
public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        slavePath_ = ptsname(master_);
        // Held open so the line survives the port being closed and reopened.
        slaveHold_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t{};
        tcgetattr(slaveHold_, &t);
        cfmakeraw(&t);
        tcsetattr(slaveHold_, TCSANOW, &t);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() { closeAll(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && slaveHold_ >= 0; }
    const std::string& slavePath() const { return slavePath_; }
    int master() const { return master_; }

    void write(const std::vector<unsigned char>& bytes) const {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else {
                pollfd p{master_, POLLOUT, 0};
                poll(&p, 1, 100);
            }
        }
    }
    void write(const std::string& s) const { write(std::vector<unsigned char>(s.begin(), s.end())); }

    // Everything the code under test wrote within `ms` milliseconds.
    std::vector<unsigned char> readFor(int ms) const {
        std::vector<unsigned char> out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            unsigned char buf[512];
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0)
                out.insert(out.end(), buf, buf + n);
        }
        return out;
    }

    // Closes both ends the test holds: the line is gone for the other side.
    void closeAll() {
        if (slaveHold_ >= 0)
            ::close(slaveHold_);
        if (master_ >= 0)
            ::close(master_);
        slaveHold_ = master_ = -1;
    }

private:
    int master_ = -1;
    int slaveHold_ = -1;
    std::string slavePath_;
};

} // namespace platform::testing
