#pragma once
// The UDP port of the alert datagrams, shared by the alert panel (sender)
// and the alarm receiver: [Settings] `port` of the panel's settings file.
#include "platform/alert_settings_file.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

inline constexpr const char* AlertPortDefault = "9091";

// The port of a port text: the C library's decimal conversion (leading
// blanks and a sign allowed, 0 without digits), cut to its low 16 bits, so
// both ends agree on wrapped values ("70000" 4464, "-1" 65535). A text that
// gives port 0 is refused: nothing.
std::optional<std::uint16_t> alertPortFromText(const std::string& text);

// The port text of [Settings] `port` in `settingsPath` (found in any letter
// case), at most 7 characters, "9091" when the file or key is missing.
std::string readAlertPortText(const std::string& settingsPath = AlertSettingsFile);

// Where that port text came from, in words for a box: "[Settings] port of
// FILE", or why the default stands ("the default: FILE has no [Settings]
// port", "the default: there is no FILE"), FILE as an absolute path.
std::string alertPortSource(const std::string& settingsPath = AlertSettingsFile);

} // namespace platform
