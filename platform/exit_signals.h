#pragma once
// The signals by which Linux asks a program to end: SIGTERM (logout, a
// shutdown, kill), SIGINT (Ctrl-C in its terminal) and SIGHUP (its terminal
// closed). A program treats them as its own close, run on its event loop.
//
// The handler only writes the signal's number to a pipe; a socket notifier
// on the pipe calls the program's close function from the event loop, also
// from inside a driver wait that pumps events, where the close must hold
// what it does until the driver call has returned. No one may be there to
// answer a box, so a signal first ends the prompts (endPrompts): the open
// boxes close unanswered and later ones do not wait. The close runs once: a
// later signal does nothing more. A signal that was ignored when the program
// started (nohup, a background job of a script) stays ignored.
#include <csignal>
#include <functional>

namespace platform {

inline constexpr int ExitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The first thing a program's main does: from here on the three signals are
// caught and kept until the program routes them, so none ends it outright
// while it starts, and SIGXFSZ is ignored: a write past the file size limit
// fails as on a full disk. Needs no Qt application object. False when the pipe or a
// handler could not be set up.
bool catchExitSignals();

// Routes the three signals to `close`, catching them first if that was not
// done. Needs the Qt application object; one route a program, a later call
// replaces the close function and arms it anew. Routed with an empty close
// (a program whose close cannot run before its set-up has made its
// window), a signal ends the prompts and waits: the close runs from the
// event loop once it is given. A signal caught before the route is taken
// the same way. False when the pipe or a handler could not be set up.
bool closeOnExitSignals(std::function<void()> close);

} // namespace platform
