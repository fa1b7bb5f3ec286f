// A stop pass on a line that flow control holds (CTS low, or an XOFF from
// the far end): the transmit queue never empties. A pseudo-terminal always
// reports an empty queue, so this program puts its own count in place of the
// serial library's, and a fast clock lets the transmit time-out pass quickly.
#include "driver/qm40.h"
#include "driver/serial_port.h"
#include "driver_fixture.h"
#include "platform/clock.h"
#include "platform/sio.h"
#include "platform/testing/pty_pair.h"

#include <dlfcn.h>

#include <algorithm>

namespace {

int heldBytes = 0;

// Fifty milliseconds of the driver's for each real one.
class FastClock final : public platform::Clock {
public:
    FastClock() { platform::setClock(this); }
    ~FastClock() override { platform::setClock(nullptr); }
    std::uint32_t tickMs() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::uint32_t>(
            (static_cast<std::uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000u) * 50u);
    }
    platform::LocalTime localNow() override { return {2024, 3, 3, 10, 0, 0, 0}; }
};

} // namespace

// Found before the serial library's own: the bytes held, or the library's count.
int SioTxQue(int port) {
    using Count = int (*)(int);
    static const auto library = reinterpret_cast<Count>(dlsym(RTLD_NEXT, "_Z8SioTxQuei"));
    return heldBytes > 0 ? heldBytes : library(port);
}

TEST(StopDrain, APassWhoseQueueNeverEmptiesEndsWithFiveAfterTheTransmitTimeOut) {
    platform::testing::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    platform::testing::TempDir dir;
    dir.write("serial.ini", "[comm]\r\nstopBytes=10\r\n[devices]\r\nCOM2=" + pty.slavePath() + "\r\n");
    SetModuleDirectory(dir.path() + "/");
    driverState() = DriverState{};
    OwnerWindow window;
    QM40 d(&window);
    ASSERT_TRUE(d.port->openPort());
    d.port->linkState = LinkDirect;

    FastClock fast;
    heldBytes = 5;
    d.running = 1;
    EXPECT_EQ(d.stop(), 5);
    EXPECT_FALSE(d.isRunning());
    // Pass 0, then the drain counter in steps of 100 until the time-out; no second pass.
    ASSERT_GE(window.attempts.size(), 3u);
    EXPECT_EQ(window.attempts[0], 0);
    for (std::size_t i = 1; i < window.attempts.size(); ++i)
        EXPECT_EQ(window.attempts[i], static_cast<int>(i) * 100);
    EXPECT_EQ(std::count(window.attempts.begin(), window.attempts.end(), 1), 0);
    EXPECT_EQ(pty.readFor(100).size(), 10u);

    // A queue that empties lets the stop go on as usual.
    heldBytes = 0;
    window.attempts.clear();
    EXPECT_EQ(d.stop(), 0);
    EXPECT_EQ(window.attempts, std::vector<int>{0});
}
