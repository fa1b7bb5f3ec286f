// The real program on a real pty, as the driver's integration tests use it.
#include "unitsim/testing/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace unitsim::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

// The far end of the line: opens the device raw, as a serial port would be.
class Port {
public:
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal. cfmakeraw turns off
    // echo and line editing, so bytes such as 0xFF and CR pass unchanged. If open fails, nothing
    // else is set up and ok() reports it.
    explicit Port(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (fd_ < 0)
            return;
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
    ~Port() {
        if (fd_ >= 0)
            close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // The whole buffer must go out in one call; a short write fails the test.
    void write(const Bytes& bytes) const {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Reads until `count` bytes came or `ms` passed.
    Bytes read(std::size_t count, int ms) const {
        Bytes out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (out.size() < count) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            // Waits only for the time left. A timeout or poll error ends the read with whatever
            // came so far.
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            std::uint8_t buf[256];
            // Reads no more than is still wanted, so later bytes stay for the next read.
            const ssize_t n = ::read(fd_, buf, std::min(sizeof buf, count - out.size()));
            // End of file or a read error also stops with a partial result.
            if (n <= 0)
                break;
            out.insert(out.end(), buf, buf + n);
        }
        return out;
    }

private:
    int fd_;
};

const Bytes Identify{0x01, 0x49, 0x00, 0x00, 0x00, 0xFF};

// With --version 1.8.2, the identify reply carries 0x01 0x08 0x02 between the command byte and the
// end byte. The process's own record of traffic must match what crossed the port.
TEST(UnitsimProcess, IdentifyOverTheRealPty) {
    SimProcess sim({"--version", "1.8.2"});
    ASSERT_TRUE(sim.started());
    Port port(sim.devicePath());
    ASSERT_TRUE(port.ok()) << sim.devicePath();
    port.write(Identify);
    EXPECT_EQ(port.read(6, 2000), (Bytes{0x01, 0x49, 0x01, 0x08, 0x02, 0xFF}));
    EXPECT_EQ(sim.receivedAtLeast(6), Identify);
    EXPECT_EQ(sim.sentAtLeast(6), (Bytes{0x01, 0x49, 0x01, 0x08, 0x02, 0xFF}));
}

TEST(UnitsimProcess, PortSurvivesCloseAndReopenAndLinkNamesIt) {
    // The process id keeps this link name apart from other test runs at the same time.
    const std::string link =
        (std::filesystem::temp_directory_path() / ("unitsim-test-" + std::to_string(getpid()))).string();
    {
        SimProcess sim({"--link", link, "--old"});
        ASSERT_TRUE(sim.started());
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.devicePath());
        {
            Port first(link);
            first.write(Identify);
            EXPECT_EQ(first.read(3, 2000), (Bytes{0x01, 0x45, 0xFF}));
        }
        Port again(link);
        again.write(Identify);
        EXPECT_EQ(again.read(3, 2000), (Bytes{0x01, 0x45, 0xFF}));
        EXPECT_TRUE(sim.running());
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link))) << "link left behind";
}

TEST(UnitsimProcess, ScriptedHangUpEndsTheProgram) {
    // The script closes the line after two frames of the stream.
    SimProcess sim({"--power-up-stream", "fm", "--close-after-frames", "2"});
    ASSERT_TRUE(sim.started());
    Port port(sim.devicePath());
    // Two frames, then end of file: the far end sees the line go.
    EXPECT_EQ(port.read(100, 2000).size(), 44u);
    // Waits up to 2 s, in 10 ms steps, for the process to end.
    for (int i = 0; i < 200 && sim.running(); ++i)
        usleep(10000);
    EXPECT_FALSE(sim.running());
    EXPECT_THAT(sim.log(), HasSubstr("-- line closed"));
}

Bytes text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

TEST(UnitsimProcess, ModemDialsRelaysEscapesResumesAndDrops) {
    // The dial answers after 200 ms, and the line drops after the second unit frame.
    SimProcess sim({"--modem", "--dial-delay", "200", "--drop-after-frames", "2", "--version", "1.8.2"});
    ASSERT_TRUE(sim.started());
    Port port(sim.devicePath());
    ASSERT_TRUE(port.ok());
    const Bytes identified{0x01, 0x49, 0x01, 0x08, 0x02, 0xFF};
    const Bytes connect = text("\r\nCONNECT 9600\r\n");

    port.write(text("ATD5551234\r\n"));
    EXPECT_EQ(port.read(connect.size(), 2000), connect);
    port.write(Identify);
    EXPECT_EQ(port.read(6, 2000), identified);

    // The resume as the driver sends it: one paced write.
    for (std::uint8_t b : text("+++\r\nATX0DT000\r\n")) {
        port.write({b});
        usleep(2000);
    }
    EXPECT_EQ(port.read(6 + connect.size(), 2000), text("\r\nOK\r\n\r\nCONNECT 9600\r\n"));

    // The second unit frame is the last before the line drops.
    port.write(Identify);
    Bytes expected = identified;
    for (std::uint8_t b : text("\r\nNO CARRIER\r\n"))
        expected.push_back(b);
    EXPECT_EQ(port.read(expected.size(), 2000), expected);
    // Back in command mode after the drop, AT gets OK instead of being relayed to the unit.
    port.write(text("AT\r\n"));
    EXPECT_EQ(port.read(6, 2000), text("\r\nOK\r\n"));

    // The unit logs a command after it answered it: give the log a moment on a busy machine.
    const std::vector<std::string> commands{"ATD5551234", "ATX0DT000", "AT"};
    for (int i = 0; i < 200 && sim.modemCommands() != commands; ++i)
        usleep(10000);
    EXPECT_EQ(sim.modemCommands(), commands);
    EXPECT_THAT(sim.log(), HasSubstr("-- modem line dropped"));
}

TEST(UnitsimProcess, BadOptionGivesNoDevice) {
    // A --period value that is not a number must leave the program without a device.
    SimProcess sim({"--period", "soon"}, std::chrono::milliseconds(2000));
    EXPECT_FALSE(sim.started());
}

} // namespace
} // namespace unitsim::testing
