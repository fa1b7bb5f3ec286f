// The exit signals reach the program's close on its event loop, once. Each
// case sets the close anew: a process has one route.
#include "platform/exit_signals.h"
#include "platform/pump.h"
#include "platform/testing/pump_until.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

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

// In a process of its own, where the route is not yet set up and the
// ignored signal leaves no trace for the other cases.
TEST(ExitSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    EXPECT_EXIT(
        {
            int closes = 0;
            const bool routed = std::signal(SIGHUP, SIG_IGN) != SIG_ERR &&
                                platform::closeOnExitSignals([&] { ++closes; });
            std::raise(SIGHUP);
            platform::PumpDelay(50);
            const bool ignored = closes == 0;
            std::raise(SIGTERM);
            const bool closed = pumpUntil([&] { return closes == 1; });
            std::fprintf(stderr, "routed %d ignored %d closed %d\n", routed, ignored, closed);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "routed 1 ignored 1 closed 1");
}

} // namespace
