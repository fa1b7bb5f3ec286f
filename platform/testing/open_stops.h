#pragma once
// Stops a test's writer at each open of one file name, for races that the
// test must meet every time: with the writer held inside its open, another
// user's plant goes under the name after the writer's look at it and before
// the kernel resolves it, or just before a create.
#include "platform/testing/other_user.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include <fcntl.h>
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

// What a traced run gave: the work's result as resultAsUnprivilegedUser gives it, nothing when the
// child did not end by itself; or, where the system refuses tracing (a seccomp filter, a container that
// forbids ptrace, a tracer already on the child such as `strace -f`), why the child could not be
// traced. A test must fail on that as itself, not as a write that did not end.
struct TracedResult {
    std::optional<bool> result;
    std::string untraced; // empty when the child was traced to its end
};

namespace detail {

// What the child tells its tracer through a pipe when it cannot be traced: the step that failed and its
// errno.
struct SetUpFailure {
    int step;
    int error;
};
constexpr const char* SetUpSteps[] = {"becoming the unprivileged user", "PR_SET_DUMPABLE", "PTRACE_TRACEME"};

inline std::string failedCall(const char* call, int error) {
    return std::string(call) + ": " + std::strerror(error);
}

// Why a child that was to stop for its tracer before its work did not.
inline std::string whyNotStopped(int report, int status) {
    SetUpFailure failure{};
    if (read(report, &failure, sizeof failure) == static_cast<ssize_t>(sizeof failure) && failure.step >= 0 &&
        failure.step < static_cast<int>(std::size(SetUpSteps)))
        return failedCall(SetUpSteps[failure.step], failure.error);
    if (WIFSIGNALED(status))
        return std::string("the child ended by signal ") + strsignal(WTERMSIG(status)) + " before its work";
    return "the child did not stop for its tracer before its work";
}

} // namespace detail

// As resultAsUnprivilegedUser, in a child that this process traces: at each open of `path` (spelt as
// the child spells it) the child stops as it enters the call and as it leaves it, and `atStop` runs
// with the child held there. Signals reach the child as they would untraced, so an alarm in `work`
// still ends an open that waits for ever.
template <class Work, class AtStop>
TracedResult resultAsUnprivilegedUserStoppedAtOpens(const std::string& path, Work work, AtStop atStop) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return {std::nullopt, detail::failedCall("pipe2", errno)};
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return {std::nullopt, detail::failedCall("fork", error)};
    }
    if (child == 0) {
        close(report[0]);
        // The change of user made the child undumpable: its tracer could not read the names it opens.
        const int failed = !becomeUser(unprivilegedUser())                    ? 0
                           : prctl(PR_SET_DUMPABLE, 1) != 0                   ? 1
                           : ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 ? 2
                                                                              : -1;
        if (failed >= 0) {
            const detail::SetUpFailure failure{failed, errno};
            (void)!write(report[1], &failure, sizeof failure);
            _exit(2);
        }
        close(report[1]);
        if (raise(SIGSTOP) != 0)
            _exit(2);
        _exit(work() ? 0 : 1);
    }
    close(report[1]);
    int status = 0;
    std::string untraced;
    // The child's own stop, before its work: from here on it stops at every system call.
    if (waitpid(child, &status, 0) != child)
        untraced = detail::failedCall("waitpid", errno);
    else if (!WIFSTOPPED(status))
        untraced = detail::whyNotStopped(report[0], status);
    else if (ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
        untraced = detail::failedCall("PTRACE_SETOPTIONS", errno);
    close(report[0]);
    int signal = 0;
    int flags = 0;
    bool inOpen = false;
    while (untraced.empty() && ptrace(PTRACE_SYSCALL, child, nullptr, signal) == 0 &&
           waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        signal = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info call{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) <= 0) {
            untraced = detail::failedCall("PTRACE_GET_SYSCALL_INFO", errno);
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
    if (!untraced.empty())
        return {std::nullopt, untraced};
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return {};
    return {WEXITSTATUS(status) == 0, {}};
}

} // namespace platform::testing
