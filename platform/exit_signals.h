#pragma once
// The signals by which Linux asks a program to end: SIGTERM (logout, a
// shutdown, kill), SIGINT (Ctrl-C in its terminal) and SIGHUP (its terminal
// closed). A program treats them as its own close, run on its event loop.
//
// The handler only writes the signal's number to a pipe; a socket notifier
// on the pipe calls the program's close function from the event loop, also
// from inside a driver wait that pumps events, where the close must hold
// what it does until the driver call has returned. The close runs once: a
// later signal does nothing more. A signal that was ignored when the program
// started (nohup, a background job of a script) stays ignored.
#include <functional>

namespace platform {

// Routes the three signals to `close`. Needs the Qt application object; one
// route a program, a later call replaces the close function and arms it
// anew. False when the pipe or a handler could not be set up.
bool closeOnExitSignals(std::function<void()> close);

} // namespace platform
