#pragma once
// Trace and attempt notifications the driver sends to its owner window.
#include "platform/windows.h"

#include <cstdint>

using TWindow = platform::Window;

// Sent synchronously: wParam = Event kind, lParam = Event value.
constexpr platform::UINT NotifyMessage = platform::WM_USER + 69;

struct Event {
    enum Kind : std::int32_t { Trace = 0, Attempt = 1 };
    std::int32_t kind;
    // Trace: address of a text valid during the call. Attempt: try or pass number.
    std::intptr_t value;
};
