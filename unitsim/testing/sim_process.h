#pragma once
// Runs the real unitsim program for a test: starts it with the given
// options, learns its device path from its first line of output, and stops
// it (SIGTERM, then SIGKILL) when the object goes. The unit logs the line to
// a temporary file, which log() and received() read while it runs.
#include "platform/testing/tied_to_test.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifndef UNITSIM_PATH
#error "link the unitsim_testing target, which tells where the unitsim program is"
#endif

namespace unitsim::testing {

class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args = {},
                        std::chrono::milliseconds startTimeout = std::chrono::seconds(5)) {
        char logTemplate[] = "/tmp/unitsim-log-XXXXXX";
        const int logFd = mkstemp(logTemplate);
        if (logFd < 0)
            return;
        ::close(logFd);
        logPath_ = logTemplate;
        args.insert(args.begin(), {UNITSIM_PATH, "--log", logPath_});

        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        const pid_t test = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            platform::testing::tieToTest(test);
            execv(argv[0], argv.data());
            _exit(127);
        }
        ::close(out[1]);
        stdout_ = out[0];
        if (pid_ > 0)
            readFirstLine(startTimeout);
    }

    ~SimProcess() {
        stop();
        if (stdout_ >= 0)
            ::close(stdout_);
        if (!logPath_.empty())
            ::unlink(logPath_.c_str());
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Empty when the program did not start or named no device in time.
    const std::string& devicePath() const { return devicePath_; }
    bool started() const { return !devicePath_.empty(); }
    // The traffic log the program writes (see log()).
    const std::string& logPath() const { return logPath_; }

    // Whether the program still runs (it ends by itself when it hangs up the line).
    bool running() {
        if (pid_ <= 0)
            return false;
        if (waitpid(pid_, &status_, WNOHANG) == pid_)
            pid_ = -1;
        return pid_ > 0;
    }

    // Holds the program where it is (SIGSTOP), as a unit that stops
    // answering; what the driver writes meanwhile waits on the line.
    void pause() {
        if (running())
            kill(pid_, SIGSTOP);
    }
    void resume() {
        if (pid_ > 0)
            kill(pid_, SIGCONT);
    }

    // Stops the program: SIGTERM, and SIGKILL when it has not ended within a second.
    void stop() {
        if (!running())
            return;
        resume();
        kill(pid_, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
    }

    // Kills the program at once (SIGKILL), as a crash: its link stays behind.
    void crash() {
        if (!running())
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
    }

    // The log so far: "<ms> RX <hex>", "<ms> TX <hex>" and "<ms> -- <event>" lines.
    std::string log() const {
        std::ifstream in(logPath_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Every byte read from the line so far, in order.
    std::vector<std::uint8_t> received() const { return bytesTagged("RX"); }
    // Every byte written to the line so far (the unit's, and with --modem its answers), in order.
    std::vector<std::uint8_t> sent() const { return bytesTagged("TX"); }

    // The same once at least `count` bytes are logged, or when `timeoutMs`
    // has passed: the unit logs a byte after it reads or writes it, so a test
    // that has just seen the byte on the line can be ahead of the log.
    std::vector<std::uint8_t> receivedAtLeast(std::size_t count, int timeoutMs = 5000) const {
        return receivedWhen([count](const auto& bytes) { return bytes.size() >= count; }, timeoutMs);
    }
    std::vector<std::uint8_t> sentAtLeast(std::size_t count, int timeoutMs = 5000) const {
        return sentWhen([count](const auto& bytes) { return bytes.size() >= count; }, timeoutMs);
    }
    // The same once `done(bytes)` holds, or when `timeoutMs` has passed.
    template <class Done> std::vector<std::uint8_t> receivedWhen(Done done, int timeoutMs = 5000) const {
        return waitForBytes("RX", done, timeoutMs);
    }
    template <class Done> std::vector<std::uint8_t> sentWhen(Done done, int timeoutMs = 5000) const {
        return waitForBytes("TX", done, timeoutMs);
    }

    // With --modem: the AT command lines it has read so far ("ATD5551234"),
    // without their CR; bytes outside printable ASCII read \xNN.
    std::vector<std::string> modemCommands() const {
        static const std::string Marker = " -- modem command ";
        std::vector<std::string> commands;
        std::istringstream lines(log());
        std::string line;
        while (std::getline(lines, line)) {
            const auto at = line.find(Marker);
            if (at != std::string::npos)
                commands.push_back(line.substr(at + Marker.size()));
        }
        return commands;
    }

private:
    template <class Done>
    std::vector<std::uint8_t> waitForBytes(const char* tag, Done& done, int timeoutMs) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            auto bytes = bytesTagged(tag);
            if (done(std::as_const(bytes)) || std::chrono::steady_clock::now() >= deadline)
                return bytes;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void readFirstLine(std::chrono::milliseconds timeout) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (true) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{stdout_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return;
            char c;
            if (::read(stdout_, &c, 1) != 1)
                return;
            if (c == '\n')
                break;
            line += c;
        }
        devicePath_ = line;
    }

    std::vector<std::uint8_t> bytesTagged(const std::string& tag) const {
        std::vector<std::uint8_t> bytes;
        std::istringstream lines(log());
        std::string time, lineTag, rest;
        while (lines >> time >> lineTag && std::getline(lines, rest)) {
            if (lineTag != tag)
                continue;
            std::istringstream hex(rest);
            unsigned b;
            while (hex >> std::hex >> b)
                bytes.push_back(static_cast<std::uint8_t>(b));
        }
        return bytes;
    }

    pid_t pid_ = -1;
    int status_ = 0;
    int stdout_ = -1;
    std::string devicePath_;
    std::string logPath_;
};

} // namespace unitsim::testing
