#pragma once
// The unit's end of a pseudo-terminal that stands in for a serial line.
#include <string>

namespace unitsim {

class Pty {
public:
    // Throws std::system_error when no pty can be had.
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int master() const { return master_; }
    // The path the far end opens.
    const std::string& path() const { return path_; }
    // Waits until the far end has read what was written, for at most `limit`
    // ms: a hang-up drops whatever it has not read.
    void waitUntilRead(int limitMs) const;
    // Hangs up: the far end reads end of file.
    void close();

private:
    int master_ = -1;
    // Held so the far end can close and reopen the line, and so the
    // master never reads EIO while nobody has it open.
    int slaveHold_ = -1;
    std::string path_;
};

} // namespace unitsim
