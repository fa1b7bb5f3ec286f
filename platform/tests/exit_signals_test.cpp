// The exit signals reach the program's close on its event loop, once. Each
// case sets the close anew: a process has one route.
#include "platform/exit_signals.h"
#include "platform/prompt.h"
#include "platform/pump.h"
#include "platform/testing/pump_until.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::testing::pumpUntil;

// Notes when its questions are ended, in the order of what happens.
class EndedPrompts final : public platform::PromptSink {
public:
    explicit EndedPrompts(std::vector<std::string>& events) : events_(events) {
        platform::setPromptSink(this);
    }
    ~EndedPrompts() override { platform::setPromptSink(nullptr); }
    int ask(const platform::Prompt& prompt) override { return prompt.defaultAnswer; }
    void endPrompts() override { events_.push_back("prompts ended"); }

private:
    std::vector<std::string>& events_;
};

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

// No one may be there to answer a box: the boxes end before the close runs,
// which may wait for a command that shows one.
TEST(ExitSignals, ASignalEndsThePromptsBeforeTheCloseRuns) {
    std::vector<std::string> events;
    EndedPrompts prompts(events);
    ASSERT_TRUE(platform::closeOnExitSignals([&] { events.push_back("close"); }));
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"prompts ended", "close"}));
}

// A program whose window is still being made routes the signals without a
// close: the signal ends the set-up's boxes at once and the close runs when
// it is given, once.
TEST(ExitSignals, ASignalBeforeTheCloseIsGivenWaitsForIt) {
    std::vector<std::string> events;
    EndedPrompts prompts(events);
    ASSERT_TRUE(platform::closeOnExitSignals({}));
    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    platform::PumpDelay(50);
    EXPECT_EQ(events, std::vector<std::string>{"prompts ended"});

    ASSERT_TRUE(platform::closeOnExitSignals([&] { events.push_back("close"); }));
    // From the loop, not from inside the call that gives it.
    EXPECT_EQ(events.size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; }));
    ASSERT_EQ(std::raise(SIGTERM), 0);
    platform::PumpDelay(50);
    EXPECT_EQ(events, (std::vector<std::string>{"prompts ended", "close"}));
}

// In a process of its own, where the route is not yet set up: a signal that
// comes while the program starts, before it can route it, is kept and then
// taken.
TEST(ExitSignals, ASignalCaughtBeforeTheRouteIsTakenOnceRouted) {
    EXPECT_EXIT(
        {
            const bool caught = platform::catchExitSignals();
            std::raise(SIGTERM);
            int closes = 0;
            const bool routed = platform::closeOnExitSignals([&] { ++closes; });
            const bool closed = pumpUntil([&] { return closes == 1; });
            std::fprintf(stderr, "caught %d routed %d closed %d\n", caught, routed, closed);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "caught 1 routed 1 closed 1");
}

// In a process of its own, where the route is not yet set up and the
// ignored signal leaves no trace for the other cases.
TEST(ExitSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    EXPECT_EXIT(
        {
            int closes = 0;
            const bool routed =
                std::signal(SIGHUP, SIG_IGN) != SIG_ERR && platform::closeOnExitSignals([&] { ++closes; });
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
