#pragma once
// A user without root's privileges, for tests whose outcome depends on them:
// CI runs as root, which may read and write any file.
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

namespace platform::testing {

// The test's own user, or "nobody" when it runs as root.
inline uid_t unprivilegedUser() {
    if (geteuid() != 0)
        return geteuid();
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

// Makes this process user `uid`, with the user's group and no others, as a
// user's own program runs; true when it is that user now.
inline bool becomeUser(uid_t uid) {
    if (geteuid() == uid)
        return true;
    const passwd* entry = getpwuid(uid);
    const gid_t gid = entry ? entry->pw_gid : static_cast<gid_t>(uid);
    return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

// Runs `work` in a child process that has become the unprivileged user, and
// gives back what it returned; nothing when the child could not become that
// user or did not end by itself.
template <class Work> std::optional<bool> resultAsUnprivilegedUser(Work work) {
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0)
        _exit(!becomeUser(unprivilegedUser()) ? 2 : work() ? 0 : 1);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

} // namespace platform::testing
