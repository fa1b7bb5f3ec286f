#pragma once
// The message loop of the calling thread, as the ported code waits on it.
//
// The driver waits inside its caller's GUI thread and lets that thread's
// handlers (timers, buttons, posted messages) run while it waits. A pump
// stands for the thread's message queue: the Qt event loop in the programs,
// a scripted queue in unit tests.
#include <cstdint>
#include <functional>

namespace platform {

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Runs the handlers that are due now, without blocking.
    virtual void processPending() = 0;
    // Blocks until descriptor `fd` (ignored when negative) is readable, a
    // handler is due, or `ms` milliseconds pass; runs what became due.
    virtual void waitForInput(int fd, std::uint32_t ms) = 0;
    // Queues `fn` to run at a later pump. False when there is no queue.
    virtual bool post(std::function<void()> fn) = 0;
    // A repeating timer on this thread; 0 when none can be made.
    virtual std::uint32_t startTimer(std::uint32_t ms, std::function<void()> fn) = 0;
    virtual bool killTimer(std::uint32_t id) = 0;
    // Runs `fn` once, from a later pump, when descriptor `fd` turns readable
    // or hangs up; a new watch on the descriptor replaces the old one. False
    // when there is no loop to watch from.
    virtual bool watchReadable(int fd, std::function<void()> fn) = 0;
    virtual void unwatchReadable(int fd) = 0;
    // The descriptor is about to be closed: drop any watch on it.
    virtual void forgetDescriptor(int fd) { (void)fd; }
};

// The pump in use: the Qt event loop unless a test installed another.
MessagePump& pump();
void installPump(MessagePump* p);

// Quit request of the thread's loop. Qt does not tell a nested wait that
// the loop was asked to end, so the request is kept as a flag that every
// pumped wait tests; it stays set, as a re-posted WM_QUIT would.
void requestQuit(int exitCode = 0);
bool quitRequested();
int quitExitCode();
void clearQuitRequest();

// Takes the handlers that are due; false when a quit has been requested.
bool PumpMessage();
// Runs the handlers that are due, whatever the quit state.
void DispatchOneMessage();
// Waits `ms` while running handlers; false when the wait ended on a quit.
// 0 returns at once without running any.
bool PumpDelay(std::uint32_t ms);
// Waits up to `ms` for input on `fd` while running handlers; false on quit.
bool PumpWaitInput(int fd, std::uint32_t ms);

} // namespace platform
