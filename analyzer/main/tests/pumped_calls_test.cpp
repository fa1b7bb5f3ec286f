// The hold of a window's handlers on their driver calls: what a Stop or a
// close asked inside them leaves for later.
#include "analyzer/main/pumped_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PumpedCalls, WithNoHandlerInsideCallsAStopsRestRunsAtOnceAndACloseIsNotHeld) {
    PumpedCalls calls;
    std::vector<std::string> ran;
    calls.stop([&] { ran.push_back("rest"); });
    EXPECT_EQ(ran, std::vector<std::string>{"rest"});
    EXPECT_FALSE(calls.holdClose([&] { ran.push_back("close"); }));
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_FALSE(calls.busy());
}

TEST(PumpedCalls, WhatLandsInsideWaitsForTheOutermostHandlerThenRestsBeforeTheCloseOnce) {
    PumpedCalls calls;
    std::vector<std::string> ran;
    {
        const PumpedCalls::Scope run(calls);
        EXPECT_TRUE(calls.busy());
        {
            // A Stop clicked inside the run's call: its own scope ends first.
            const PumpedCalls::Scope stop(calls);
            calls.stop([&] { ran.push_back("retune"); });
            EXPECT_TRUE(calls.holdClose([&] { ran.push_back("close"); }));
            EXPECT_TRUE(calls.holdClose([&] { ran.push_back("second close"); }));
        }
        EXPECT_TRUE(ran.empty());
        EXPECT_FALSE(run.stands());
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"retune", "close"}));
    EXPECT_FALSE(calls.busy());
    const PumpedCalls::Scope next(calls);
    EXPECT_TRUE(next.stands());
}

TEST(PumpedCalls, ACloseHeldWithoutAStopEndsWhatEveryOpenScopeWasDoing) {
    PumpedCalls calls;
    bool closed = false;
    {
        const PumpedCalls::Scope run(calls);
        {
            const PumpedCalls::Scope tick(calls);
            EXPECT_TRUE(calls.holdClose([&] { closed = true; }));
            EXPECT_FALSE(tick.stands());
        }
        EXPECT_FALSE(run.stands());
        // A handler that begins while the close is held has nothing to go on with either.
        const PumpedCalls::Scope late(calls);
        EXPECT_FALSE(late.stands());
        EXPECT_FALSE(closed);
    }
    EXPECT_TRUE(closed);
    const PumpedCalls::Scope next(calls);
    EXPECT_TRUE(next.stands());
}

TEST(PumpedCalls, AHeldCloseThatCallsTheDriverHoldsTheNextClose) {
    PumpedCalls calls;
    int closes = 0;
    std::function<void()> close;
    close = [&] {
        const PumpedCalls::Scope closing(calls);
        ++closes;
        // The window manager's close again, inside the close's retune.
        if (closes == 1) {
            EXPECT_TRUE(calls.holdClose(close));
        }
    };
    {
        const PumpedCalls::Scope tick(calls);
        EXPECT_TRUE(calls.holdClose(close));
    }
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(calls.busy());
}

TEST(PumpedCalls, ACloseLandingInsideAHeldRestWaitsForEveryRest) {
    // Two Stops inside a run, then a Cancel inside the second Stop's retune.
    PumpedCalls calls;
    std::vector<std::string> ran;
    {
        const PumpedCalls::Scope run(calls);
        calls.stop([&] { ran.push_back("first rest"); });
        calls.stop([&] {
            EXPECT_TRUE(calls.holdClose([&] { ran.push_back("close"); }));
            ran.push_back("second rest");
        });
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"first rest", "second rest", "close"}));
    EXPECT_FALSE(calls.busy());
}

} // namespace
