// The serial port's rule for knowing its line again.
#include "driver/line_identity.h"

namespace {

bool sameLink(const std::optional<platform::SerialNode>& a, const std::optional<platform::SerialNode>& b) {
    // Equal when both are absent, or both present and the same node.
    return a.has_value() == b.has_value() && (!a || platform::sameNode(*a, *b));
}

bool before(const timespec& a, const timespec& b) {
    // Seconds first, then nanoseconds; equal stamps are not before.
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

bool anotherProgramsTerminal(const std::optional<platform::SerialTarget>& ours,
                             const platform::SerialTarget& now) {
    if (!now.pseudoTerminal)
        return false;
    // Tested before the name, so a stale link is refused even at the first open, when ours is
    // empty.
    if (now.link && before(now.link->changed, now.node.changed))
        return true;
    if (!ours || now.name != ours->name)
        return false;
    return !platform::sameNode(now.node, ours->node) && sameLink(now.link, ours->link);
}
