#pragma once
// What a program that a test starts does between fork and exec: it ends
// with the test's process, also one that ends without running destructors
// (a death test's child ends in exit()), and it keeps none of the test's
// descriptors open past exec, for a death test's parent reads its child's
// status from a pipe until every holder of the pipe has closed it.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform::testing {

// `test`: the test's process id, taken before the fork.
inline void tieToTest(pid_t test) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != test)
        _exit(127);
    close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
}

} // namespace platform::testing
