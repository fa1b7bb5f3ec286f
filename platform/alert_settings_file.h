#pragma once
// The alert panel's settings file, which the panel writes and the driver and
// the alarm receiver read. Found in any letter case; a new one takes this name.
namespace platform {

inline constexpr const char* AlertSettingsFile = "rostrel.INI";
// The section of the alarm limits and switches and of the datagrams' port.
inline constexpr const char* AlertSettingsSection = "Settings";

// The UDP port of the alert datagrams, which the panel sends to and the
// receiver listens on; no program writes it.
inline constexpr const char* AlertPortKey = "port";

// The keys of the alarm limits and switches (a nonzero switch turns its
// alarm on), which the panel writes and the driver reads when it initialises.
inline constexpr const char* MaxModLevelKey = "maxModLevel";         // modulation, %
inline constexpr const char* MinCarrierLevelKey = "minCarrierLevel"; // field intensity, dBuV
inline constexpr const char* MaxSilenceTimeKey = "maxSilenceTime";   // silence, s
inline constexpr const char* ModulationCheckKey = "pCheck_Overmodulation";
inline constexpr const char* CarrierCheckKey = "pCheck_Carrier";
inline constexpr const char* SilenceCheckKey = "pCheck_Silence";

} // namespace platform
