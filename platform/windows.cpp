// In-process windows and their messages.
#include "platform/windows.h"

#include "platform/pump.h"

#include <QString>

#include <map>

namespace platform {
namespace {

// Each live handle maps to its window here. The map is a function-local static, so it exists
// before the first Window is constructed.
std::map<HWND, Window*>& registry() {
    static std::map<HWND, Window*> r;
    return r;
}

// Handles start above the reserved HWND_BROADCAST value.
HWND nextHandle = 0x10000;

// Names are keyed in lower case, so names that differ only in case share one id.
std::map<QString, UINT>& messageIds() {
    static std::map<QString, UINT> m;
    return m;
}

UINT nextMessageId = 0xC000;

} // namespace

// Handles only count up and are never reused, so a handle kept after its window is destroyed never
// names a later window.
Window::Window(bool topLevel) : handle_(nextHandle++), topLevel_(topLevel) {
    registry()[handle_] = this;
}

Window::~Window() {
    registry().erase(handle_);
}

bool IsWindow(HWND hwnd) {
    return registry().count(hwnd) != 0;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto it = registry().find(hwnd);
    return it == registry().end() ? 0 : it->second->windowProc(msg, wParam, lParam);
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The post goes to the top-level windows as they are now, and the result is true if at least
    // one accepted it. `any` sits on the right of `||` so every post runs.
    if (hwnd == HWND_BROADCAST) {
        bool any = false;
        for (HWND h : topLevelWindows())
            any = PostMessage(h, msg, wParam, lParam) || any;
        return any;
    }
    if (!IsWindow(hwnd))
        return false;
    // The queued call captures the handle, not the window. SendMessage looks it up again when the
    // message is due, and returns 0 if the window has gone by then.
    return pump().post([hwnd, msg, wParam, lParam] { SendMessage(hwnd, msg, wParam, lParam); });
}

UINT RegisterWindowMessage(const std::string& name) {
    const QString key = QString::fromStdString(name).toLower();
    auto it = messageIds().find(key);
    if (it != messageIds().end())
        return it->second;
    // After 0x3FFF names the range is used up, and any new name gets 0.
    if (nextMessageId > 0xFFFF)
        return 0;
    messageIds()[key] = nextMessageId;
    return nextMessageId++;
}

// This is a linear search, and it returns the name in the lower case it was stored in.
std::string registeredMessageName(UINT msg) {
    for (const auto& [name, id] : messageIds())
        if (id == msg)
            return name.toStdString();
    return {};
}

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> out;
    for (const auto& [h, w] : registry())
        if (w->isTopLevel())
            out.push_back(h);
    return out;
}

} // namespace platform
