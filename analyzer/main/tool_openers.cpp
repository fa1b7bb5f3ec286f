// The tool windows the tool panel opens, by form name.
#include "analyzer/main/tool_openers.h"

#include <map>

namespace tool_openers {

namespace {

std::map<std::string, Opener, std::less<>>& openers() {
    static std::map<std::string, Opener, std::less<>> all;
    return all;
}

} // namespace

void set(const std::string& name, Opener opener) {
    if (opener)
        openers()[name] = std::move(opener);
    else
        openers().erase(name);
}

bool contains(const std::string& name) {
    return openers().count(name) != 0;
}

bool open(const std::string& name, PanelStack& panels) {
    const auto it = openers().find(name);
    if (it == openers().end())
        return false;
    // A copy: the opener may replace itself.
    const Opener opener = it->second;
    opener(panels);
    return true;
}

} // namespace tool_openers
