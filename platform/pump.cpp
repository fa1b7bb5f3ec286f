// The message loop the ported code waits on.
#include "platform/pump.h"

#include "platform/clock.h"
#include "platform/qt_pump.h"

namespace platform {
namespace {

// When this is null, pump() falls back to a QtPump made on first use.
MessagePump* installed = nullptr;
bool quitFlag = false;
int quitCode = 0;

} // namespace

MessagePump& pump() {
    if (installed)
        return *installed;
    static QtPump qtPump;
    return qtPump;
}

void installPump(MessagePump* p) {
    installed = p;
}

void requestQuit(int exitCode) {
    quitFlag = true;
    quitCode = exitCode;
    // Besides the flag, Qt's running loop is told to exit with the code.
    QtPump::exitLoop(exitCode);
}

bool quitRequested() {
    return quitFlag;
}
int quitExitCode() {
    return quitCode;
}

void clearQuitRequest() {
    quitFlag = false;
    quitCode = 0;
}

bool PumpMessage() {
    if (quitFlag)
        return false;
    pump().processPending();
    // False also when a handler run just now requested a quit.
    return !quitFlag;
}

void DispatchOneMessage() {
    pump().processPending();
}

bool PumpDelay(std::uint32_t ms) {
    // No wait, so no handler runs: a pace of 0 lets nothing in between bytes.
    if (ms == 0)
        return !quitFlag;
    const std::uint32_t start = GetTickCount();
    for (;;) {
        if (!PumpMessage())
            return false;
        // Unsigned subtraction survives tick wrap: a start of 0xFFFFFFF0 and a now of 0x10 give
        // 0x20.
        const std::uint32_t elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return true;
        // fd -1 waits only for handlers or the remaining time.
        pump().waitForInput(-1, ms - elapsed);
    }
}

// A single wait, not a loop: it returns true whether or not input came.
bool PumpWaitInput(int fd, std::uint32_t ms) {
    if (quitFlag)
        return false;
    pump().waitForInput(fd, ms);
    return !quitFlag;
}

} // namespace platform
