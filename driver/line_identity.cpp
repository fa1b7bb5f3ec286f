// The serial port's rule for knowing its line again.
#include "driver/line_identity.h"

namespace {

bool sameLink(const std::optional<platform::SerialNode>& a, const std::optional<platform::SerialNode>& b) {
    return a.has_value() == b.has_value() && (!a || platform::sameNode(*a, *b));
}

} // namespace

bool sameLine(const platform::SerialTarget& first, const platform::SerialTarget& now) {
    // Another name is another line, which the settings chose.
    if (now.name != first.name || !now.pseudoTerminal)
        return true;
    return platform::sameNode(now.node, first.node) || !sameLink(now.link, first.link);
}
