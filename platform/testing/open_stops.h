#pragma once
// Stops a test's writer at each open of one file name, for races that the
// test must meet every time: with the writer held inside its open, another
// user's plant goes under the name after the writer's look at it and before
// the kernel resolves it, or just before a create.
#include "platform/testing/other_user.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testing {

// One stop of the writer at an open of the name: as it enters the call, before the kernel looks the
// name up, or as it leaves it with the open done or refused. `flags` are the open's.
struct OpenStop {
    bool entering;
    int flags;
};

namespace detail {

// The name at `address` in a traced child that is stopped, up to `limit` characters; longer names are
// cut there, which is all a comparison with a name of `limit - 1` characters needs.
inline std::string tracedName(pid_t child, unsigned long long address, std::size_t limit) {
    std::string name;
    while (name.size() < limit) {
        errno = 0;
        const long word = ptrace(PTRACE_PEEKDATA, child, address + name.size(), nullptr);
        if (errno != 0)
            break;
        char bytes[sizeof word];
        std::memcpy(bytes, &word, sizeof word);
        for (const char c : bytes) {
            if (c == '\0')
                return name;
            name += c;
        }
    }
    return name;
}

} // namespace detail

// As resultAsUnprivilegedUser, in a child that this process traces: at each open of `path` (spelt as
// the child spells it) the child stops as it enters the call and as it leaves it, and `atStop` runs
// with the child held there. Signals reach the child as they would untraced, so an alarm in `work`
// still ends an open that waits for ever.
template <class Work, class AtStop>
std::optional<bool> resultAsUnprivilegedUserStoppedAtOpens(const std::string& path, Work work,
                                                           AtStop atStop) {
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // The change of user made the child undumpable: its tracer could not read the names it opens.
        if (!becomeUser(unprivilegedUser()) || prctl(PR_SET_DUMPABLE, 1) != 0 ||
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || raise(SIGSTOP) != 0)
            _exit(2);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    // The child's own stop, before its work: from here on it stops at every system call.
    bool traced = waitpid(child, &status, 0) == child && WIFSTOPPED(status) &&
                  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) == 0;
    int signal = 0;
    int flags = 0;
    bool inOpen = false;
    while (traced && ptrace(PTRACE_SYSCALL, child, nullptr, signal) == 0 &&
           waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        signal = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info call{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) <= 0) {
            traced = false;
            break;
        }
        if (call.op == PTRACE_SYSCALL_INFO_ENTRY) {
            const auto& args = call.entry.args;
            unsigned long long name = 0;
            if (call.entry.nr == SYS_openat) {
                name = args[1];
                flags = static_cast<int>(args[2]);
            }
#ifdef SYS_open
            if (call.entry.nr == SYS_open) {
                name = args[0];
                flags = static_cast<int>(args[1]);
            }
#endif
            inOpen = name != 0 && detail::tracedName(child, name, path.size() + 1) == path;
            if (inOpen)
                atStop(OpenStop{true, flags});
        } else if (call.op == PTRACE_SYSCALL_INFO_EXIT && inOpen) {
            inOpen = false;
            atStop(OpenStop{false, flags});
        }
    }
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    if (!traced || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

} // namespace platform::testing
