#pragma once
// In-process windows: a registry of message targets with small integer
// handles, synchronous and posted messages, and registered message names.
#include "platform/win_types.h"

#include <string>
#include <vector>

namespace platform {

// A message target that stands for a window of this process. It gets a
// handle when constructed and loses it when destroyed, so IsWindow tells
// whether a handle still names a live window.
class Window {
public:
    explicit Window(bool topLevel = true);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND handle() const { return handle_; }
    bool isTopLevel() const { return topLevel_; }

    virtual LRESULT windowProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

private:
    HWND handle_;
    bool topLevel_;
};

bool IsWindow(HWND hwnd);
// Calls the window's handler now; 0 when the handle names no window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message for the window (every top-level window for
// HWND_BROADCAST); it is dropped if the window is gone when it is due.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The same number for the same name (compared without regard to case),
// in the range 0xC000..0xFFFF.
UINT RegisterWindowMessage(const std::string& name);
std::string registeredMessageName(UINT msg);

std::vector<HWND> topLevelWindows();

} // namespace platform
