#pragma once
// Another program that gets the number a closed pseudo-terminal left: ptys
// are opened one after another, each held, until one gets that number.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace platform::testing {

class PtyNumberTaker {
public:
    // Gives up after `limit` ptys: another program then holds the number.
    explicit PtyNumberTaker(const std::string& slavePath, int limit = 64) {
        while (static_cast<int>(masters_.size()) < limit) {
            const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (master < 0)
                return;
            masters_.push_back(master);
            if (grantpt(master) != 0 || unlockpt(master) != 0)
                return;
            const char* name = ptsname(master);
            if (name && slavePath == name) {
                found_ = true;
                return;
            }
        }
    }
    ~PtyNumberTaker() {
        for (int master : masters_)
            ::close(master);
    }
    PtyNumberTaker(const PtyNumberTaker&) = delete;
    PtyNumberTaker& operator=(const PtyNumberTaker&) = delete;

    bool found() const { return found_; }
    // The master of the pty with the number (non-blocking); -1 when none.
    int master() const { return found_ ? masters_.back() : -1; }

private:
    std::vector<int> masters_;
    bool found_ = false;
};

} // namespace platform::testing
