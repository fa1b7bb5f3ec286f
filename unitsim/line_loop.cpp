// The byte path between the pty and the device on the line.
#include "unitsim/line_loop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace unitsim {

namespace {

// How long a hang-up waits for the far end to read what was sent before it.
constexpr int HangUpGraceMs = 1000;

// Writes what the line takes. Bytes the far end leaves unread until the pty
// fills are lost, as on a serial line with nobody listening.
void writeLine(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

} // namespace

bool runLine(Pty& pty, LineDevice& device, TrafficLog& log, const volatile std::sig_atomic_t& stop,
             const sigset_t& waitMask) {
    const auto start = std::chrono::steady_clock::now();
    auto now = [start] {
        return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
    };
    while (!stop) {
        const Millis t = now();
        for (const Bytes& chunk : device.poll(t)) {
            writeLine(pty.master(), chunk);
            log.sent(t, chunk);
        }
        for (const std::string& text : device.takeNotes())
            log.note(t, text);
        if (device.lineClosed()) {
            pty.waitUntilRead(HangUpGraceMs);
            return true;
        }

        const std::optional<Millis> due = device.nextDue();
        timespec timeout{};
        if (due) {
            const auto wait = std::max(Millis(0), *due - now());
            timeout.tv_sec = static_cast<time_t>(wait.count() / 1000);
            timeout.tv_nsec = static_cast<long>(wait.count() % 1000) * 1000000L;
        }
        pollfd p{pty.master(), POLLIN, 0};
        const int ready = ppoll(&p, 1, due ? &timeout : nullptr, &waitMask);
        if (ready < 0 && errno != EINTR) {
            std::perror("unitsim: ppoll");
            return false;
        }
        if (ready <= 0)
            continue;
        std::uint8_t buffer[4096];
        const ssize_t n = ::read(pty.master(), buffer, sizeof buffer);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            std::perror("unitsim: read");
            return false;
        }
        if (n > 0) {
            const std::span<const std::uint8_t> bytes(buffer, static_cast<std::size_t>(n));
            const Millis t = now();
            log.received(t, bytes);
            device.receive(bytes, t);
        }
    }
    return true;
}

} // namespace unitsim
