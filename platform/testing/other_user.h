#pragma once
// A user without root's privileges, for tests whose outcome depends on them:
// CI runs as root, which may read and write any file.
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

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

} // namespace platform::testing
