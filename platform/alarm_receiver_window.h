#pragma once
// The alarm receiver's window as the other programs know it: by its title,
// which is also the receiver's name.
namespace platform {

inline constexpr const char* AlarmReceiverTitle = "Beltower";

} // namespace platform
