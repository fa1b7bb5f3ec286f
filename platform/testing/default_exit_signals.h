#pragma once
// The exit signals at their defaults in a test program, and so in the
// programs it starts. Started as a background job of a script, a test
// program gets SIGINT ignored; a program keeps a signal ignored at its start
// (as nohup asks), so a test that sends it one would wait for a close that
// never comes.
#include "platform/exit_signals.h"

#include <csignal>

namespace platform::testing {

inline void defaultExitSignals() {
    for (const int signalNumber : ExitSignals)
        std::signal(signalNumber, SIG_DFL);
}

} // namespace platform::testing
