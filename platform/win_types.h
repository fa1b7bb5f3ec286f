#pragma once
// The few Windows handle and message types the ported code speaks in.
#include <cstdint>

namespace platform {

using HWND = std::uintptr_t;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr HWND NullWindow = 0;
constexpr HWND HWND_BROADCAST = 0xffff;
constexpr UINT WM_USER = 0x0400;

// Message box buttons and answers (Win32 values).
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

} // namespace platform
