// The exit signals reach the program's close on its event loop, once.
// Each case runs in a process of its own, so each installs the route anew.
#include "platform/exit_signals.h"
#include "platform/pump.h"
#include "platform/testing/pump_until.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using platform::testing::pumpUntil;

TEST(ExitSignals, EachSignalClosesFromTheLoopAndOnlyTheFirstCounts) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        int closes = 0;
        ASSERT_TRUE(platform::closeOnExitSignals([&] { ++closes; }));
        ASSERT_EQ(std::raise(signalNumber), 0);
        // Nothing runs in the handler itself.
        EXPECT_EQ(closes, 0);
        ASSERT_TRUE(pumpUntil([&] { return closes > 0; })) << signalNumber;
        for (const int later : {SIGTERM, SIGINT, SIGHUP})
            ASSERT_EQ(std::raise(later), 0);
        platform::PumpDelay(50);
        EXPECT_EQ(closes, 1) << signalNumber;
    }
}

// The driver's waits pump the event loop: the close comes inside one.
TEST(ExitSignals, ClosesInsideAPumpedWait) {
    bool waiting = false;
    int closesInWait = 0;
    ASSERT_TRUE(platform::closeOnExitSignals([&] {
        if (waiting)
            ++closesInWait;
    }));
    ASSERT_EQ(std::raise(SIGTERM), 0);
    waiting = true;
    platform::PumpDelay(50);
    waiting = false;
    EXPECT_EQ(closesInWait, 1);
}

TEST(ExitSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    ASSERT_NE(std::signal(SIGHUP, SIG_IGN), SIG_ERR);
    int closes = 0;
    ASSERT_TRUE(platform::closeOnExitSignals([&] { ++closes; }));
    ASSERT_EQ(std::raise(SIGHUP), 0);
    platform::PumpDelay(50);
    EXPECT_EQ(closes, 0);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(pumpUntil([&] { return closes == 1; }));
}

} // namespace
