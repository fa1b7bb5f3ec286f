// The message pump's waits, watches and quit, window messages, and the tests' fake pump.
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/testing/fake_pump.h"
#include "platform/testing/pump_until.h"
#include "platform/windows.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

// A window that keeps every message its windowProc receives, in order, and answers each with 7, so
// a SendMessage that reached it returns 7 where one that did not returns 0.
struct Recorder : platform::Window {
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM w, platform::LPARAM l) override {
        seen.push_back({msg, w, l});
        return 7;
    }
    struct Msg {
        platform::UINT msg;
        platform::WPARAM w;
        platform::LPARAM l;
    };
    std::vector<Msg> seen;
};

} // namespace

TEST(QtPump, DelayRunsTimersAndPostedMessagesAndLastsItsTime) {
    Recorder window;
    int ticks = 0;
    // A 5 ms timer under a 60 ms delay has room for up to 12 ticks, so more than 2 shows the delay
    // ran timers all along. An id of 0 means no timer was made, as the fake pump returns when
    // timers are off.
    const auto id = platform::pump().startTimer(5, [&] { ++ticks; });
    ASSERT_NE(id, 0u);
    // Posted before the wait, so only the delay's own pumping can deliver it to the Recorder.
    ASSERT_TRUE(platform::PostMessage(window.handle(), 0x500, 1, 2));
    const auto start = platform::GetTickCount();
    EXPECT_TRUE(platform::PumpDelay(60));
    // The delay lasts its whole time even though the timer and the message arrive long before it
    // ends.
    EXPECT_GE(platform::GetTickCount() - start, 60u);
    EXPECT_GT(ticks, 2);
    ASSERT_EQ(window.seen.size(), 1u);
    EXPECT_EQ(window.seen[0].w, 1u);
    EXPECT_TRUE(platform::pump().killTimer(id));
    // A killed timer is gone, so a second kill finds nothing and returns false.
    EXPECT_FALSE(platform::pump().killTimer(id));
    const int before = ticks;
    platform::PumpDelay(20);
    EXPECT_EQ(ticks, before);
}

// One run per watch, however long the descriptor stays readable; a wait on
// the same descriptor neither takes the watch away nor fires a withdrawn one.
TEST(QtPump, AReadableWatchRunsOnceAndCanBeWithdrawnOrForgotten) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int runs = 0;
    auto count = [&] { ++runs; };
    platform::MessagePump& pump = platform::pump();
    // The pipe is still empty, so the watch must not run during the 20 ms that follow.
    ASSERT_TRUE(pump.watchReadable(fds[0], count));
    platform::PumpDelay(20);
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    ASSERT_TRUE(platform::testing::pumpUntil([&] { return runs > 0; }));
    // The byte is never read, so the descriptor stays readable, yet the watch has used its one
    // run.
    platform::PumpDelay(20);
    EXPECT_EQ(runs, 1);

    ASSERT_TRUE(pump.watchReadable(fds[0], count));
    // The withdrawn watch must stay silent even while PumpWaitInput reports the unread byte.
    pump.unwatchReadable(fds[0]);
    EXPECT_TRUE(platform::PumpWaitInput(fds[0], 20));
    platform::PumpDelay(20);
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(pump.watchReadable(fds[0], count));
    // This time the watch is left in place: the wait does not take it away, and it still runs
    // afterwards.
    EXPECT_TRUE(platform::PumpWaitInput(fds[0], 20));
    ASSERT_TRUE(platform::testing::pumpUntil([&] { return runs > 1; }));
    EXPECT_EQ(runs, 2);

    ASSERT_TRUE(pump.watchReadable(fds[0], count));
    // Forgetting the descriptor drops its watch along with it.
    pump.forgetDescriptor(fds[0]);
    platform::PumpDelay(20);
    EXPECT_EQ(runs, 2);
    close(fds[0]);
    close(fds[1]);
}

// The quit comes 10 ms into a 5000 ms delay nested inside a Qt event. The delay returns false
// early, and PumpMessage also returns false while the quit stands. exec returns the quit's code 3,
// not the 99 of the guard timer.
TEST(QtPump, AQuitRequestedDuringAWaitEndsItAndTheApplicationLoop) {
    bool delayResult = true;
    bool pumpAfter = true;
    std::uint32_t took = 0;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(10, [] { platform::requestQuit(3); });
        const auto start = platform::GetTickCount();
        delayResult = platform::PumpDelay(5000);
        took = platform::GetTickCount() - start;
        pumpAfter = platform::PumpMessage();
    });
    // A guard, so a quit that never lands ends the loop with 99 instead of hanging the test.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 3);
    EXPECT_FALSE(delayResult);
    EXPECT_LT(took, 4000u);
    EXPECT_FALSE(pumpAfter);
    EXPECT_EQ(platform::quitExitCode(), 3);
    platform::clearQuitRequest();
    EXPECT_TRUE(platform::PumpMessage());
}

TEST(Windows, MessagesReachLiveWindowsOnly) {
    // Made on the heap so it can be deleted while its handle is still in use.
    auto* gone = new Recorder;
    const auto goneHandle = gone->handle();
    Recorder live;
    EXPECT_TRUE(platform::IsWindow(goneHandle));
    EXPECT_EQ(platform::SendMessage(live.handle(), 0x401, 5, 6), 7);
    // This message is still queued when its window dies, so the delay at the end must drop it.
    ASSERT_TRUE(platform::PostMessage(goneHandle, 0x402, 0, 0));
    delete gone;
    EXPECT_FALSE(platform::IsWindow(goneHandle));
    EXPECT_EQ(platform::SendMessage(goneHandle, 0x401, 0, 0), 0);
    platform::PumpDelay(10);
    ASSERT_EQ(live.seen.size(), 1u);
    EXPECT_EQ(live.seen[0].msg, 0x401u);
}

TEST(Windows, BroadcastReachesEveryTopLevelWindow) {
    platform::testing::FakePump fake;
    Recorder a, b;
    // With a FakePump, posted messages wait in its queue until processPending is called, so the
    // queue is drained by hand.
    ASSERT_TRUE(platform::PostMessage(platform::HWND_BROADCAST, 0xC123, 9, 9));
    while (!fake.queue.empty())
        fake.processPending();
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(b.seen.size(), 1u);
}

TEST(Windows, RegisteredMessagesAreStablePerNameWithoutRegardToCase) {
    const auto a = platform::RegisterWindowMessage("QM_ESPECTRODATA");
    // Registered ids start at 0xC000. A name asked again in any case gets the same id, and the
    // test expects the name back in lower case.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(platform::RegisterWindowMessage("qm_espectrodata"), a);
    EXPECT_NE(platform::RegisterWindowMessage("QM_NEWFREC"), a);
    EXPECT_EQ(platform::registeredMessageName(a), "qm_espectrodata");
}

TEST(FakePump, RunsOneQueuedHandlerPerPumpAndNoTimersUnlessFired) {
    platform::testing::FakePump fake;
    int runs = 0, ticks = 0;
    fake.post([&] { ++runs; });
    fake.post([&] { ++runs; });
    fake.startTimer(1, [&] { ++ticks; });
    // Each PumpMessage, and each nonzero delay, runs just one queued handler. Timers fire only
    // through fireTimers, never because time has passed.
    EXPECT_TRUE(platform::PumpMessage());
    EXPECT_EQ(runs, 1);
    platform::PumpDelay(5);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(ticks, 0);
    fake.fireTimers();
    EXPECT_EQ(ticks, 1);
    // A delay of 0 is no wait: nothing queued runs.
    fake.post([&] { ++runs; });
    EXPECT_TRUE(platform::PumpDelay(0));
    EXPECT_EQ(runs, 2);
    // With timers off, startTimer returns the 0 that means no timer.
    fake.timersAvailable = false;
    EXPECT_EQ(fake.startTimer(1, [] {}), 0u);
}
