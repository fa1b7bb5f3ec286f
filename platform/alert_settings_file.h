#pragma once
// The alert panel's settings file, which the panel writes and the driver and
// the alarm receiver read. Found in any letter case; a new one takes this name.
namespace platform {

inline constexpr const char* AlertSettingsFile = "rostrel.INI";
// The section of the alarm limits and switches and of the datagrams' port.
inline constexpr const char* AlertSettingsSection = "Settings";

} // namespace platform
