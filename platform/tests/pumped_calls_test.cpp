// The guard of the handlers inside driver calls: what a Stop or a close
// asked inside them leaves for later, and the actions that wait for the turn.
#include "platform/pumped_calls.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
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
    // From then on the window is closing: a second close is not to run, and nothing stands.
    EXPECT_TRUE(calls.closing());
    EXPECT_TRUE(calls.holdClose([&] { ran.push_back("second close"); }));
    const PumpedCalls::Scope late(calls);
    EXPECT_FALSE(late.stands());
    EXPECT_EQ(ran.size(), 1u);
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

TEST(PumpedCalls, AHeldCloseAskedAgainMayRunThenHoldsWhatComesInsideIt) {
    PumpedCalls calls;
    std::vector<std::string> ran;
    std::function<void()> close;
    close = [&] {
        if (calls.holdClose(close)) {
            ran.push_back("held");
            return;
        }
        const PumpedCalls::Scope closing(calls);
        ran.push_back("closes");
        // The window manager's close again, inside the close's own retune.
        calls.holdClose([&] { ran.push_back("again"); });
    };
    {
        const PumpedCalls::Scope tick(calls);
        close();
        EXPECT_TRUE(calls.closing());
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"held", "closes"}));
    EXPECT_TRUE(calls.closing());
}

// A window that stays loaded (hidden) ends its close: the next close runs at
// once or is held as a new one, and nothing begun after it is stopped by it.
TEST(PumpedCalls, AnEndedCloseLetsTheNextCloseRunOrBeHeldAfresh) {
    PumpedCalls calls;
    int hides = 0;
    std::function<void()> close;
    close = [&] {
        if (calls.holdClose(close))
            return;
        ++hides;
        calls.closeEnded();
    };
    {
        const PumpedCalls::Scope tick(calls);
        close();
        EXPECT_EQ(hides, 0);
    }
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(calls.closing());
    {
        const PumpedCalls::Scope next(calls);
        EXPECT_TRUE(next.stands());
    }
    close();
    EXPECT_EQ(hides, 2);
    {
        const PumpedCalls::Scope tick(calls);
        close();
        EXPECT_TRUE(calls.closing());
        EXPECT_FALSE(tick.stands());
        EXPECT_EQ(hides, 2);
    }
    EXPECT_EQ(hides, 3);
    EXPECT_FALSE(calls.closing());
}

TEST(PumpedCalls, AMarkedScopeKeepsItsMarkForItsLife) {
    PumpedCalls calls;
    bool sweeping = false;
    {
        const PumpedCalls::Scope sweep(calls, sweeping);
        EXPECT_TRUE(sweeping);
        EXPECT_TRUE(calls.busy());
    }
    EXPECT_FALSE(sweeping);
}

TEST(PumpedCalls, TheTurnIsTakenWhileAnyWindowsScopeIsOpen) {
    PumpedCalls panels;
    PumpedCalls tool;
    EXPECT_FALSE(PumpedCalls::turnTaken());
    {
        const PumpedCalls::Scope run(tool);
        EXPECT_TRUE(PumpedCalls::turnTaken());
        EXPECT_FALSE(panels.busy());
    }
    EXPECT_FALSE(PumpedCalls::turnTaken());
    bool turnDuringAction = false;
    panels.whenFree([&] { turnDuringAction = PumpedCalls::turnTaken(); });
    EXPECT_TRUE(turnDuringAction);
    EXPECT_FALSE(PumpedCalls::turnTaken());
}

TEST(PumpedCalls, ActionsAskedInsideCallsRunInOrderFromTheLoopOnceTheLastScopeOfAnyWindowHasEnded) {
    PumpedCalls panels;
    PumpedCalls tool;
    std::vector<std::string> ran;
    {
        const PumpedCalls::Scope run(tool);
        {
            const PumpedCalls::Scope tick(panels);
            panels.whenFree([&] { ran.push_back("average"); });
            tool.whenFree([&] { ran.push_back("start"); });
            panels.whenFree([&] {
                ran.push_back("capture");
                // An action that calls the driver holds the turn for those after it.
                const PumpedCalls::Scope read(panels);
                panels.whenFree([&] { ran.push_back("asked inside the capture"); });
                ran.push_back("capture read");
            });
        }
        EXPECT_TRUE(ran.empty());
    }
    // The handler that let the turn go ends first.
    EXPECT_TRUE(ran.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"average", "start", "capture", "capture read",
                                             "asked inside the capture"}));
}

TEST(PumpedCalls, OfTheActionsAskedForInOneSlotOnlyTheLastIsMade) {
    PumpedCalls panels;
    std::vector<std::string> ran;
    {
        const PumpedCalls::Scope retune(panels);
        panels.whenFree([&] { ran.push_back("scanner"); }, "window");
        panels.whenFree([&] { ran.push_back("next preset"); });
        panels.whenFree([&] { ran.push_back("keypad"); }, "window");
        panels.whenFree([&] { ran.push_back("tune 100.0"); }, "tune");
        panels.whenFree([&] { ran.push_back("tune 100.5"); }, "tune");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"next preset", "keypad", "tune 100.5"}));
}

TEST(PumpedCalls, AStopACloseOrTheWindowsEndDropsItsActionsThatWait) {
    PumpedCalls panels;
    auto tool = std::make_unique<PumpedCalls>();
    auto editor = std::make_unique<PumpedCalls>();
    std::vector<std::string> ran;
    {
        const PumpedCalls::Scope tick(panels);
        tool->whenFree([&] { ran.push_back("start"); });
        panels.whenFree([&] { ran.push_back("switch-off"); });
        tool->stop();
        tool->whenFree([&] { ran.push_back("start after the pause"); });
        EXPECT_FALSE(tool->holdClose([] {}));
        editor->whenFree([&] { ran.push_back("recall"); });
        editor.reset();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"switch-off"}));
}

} // namespace
