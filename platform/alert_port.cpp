#include "platform/alert_port.h"

#include "platform/profile.h"

namespace platform {

std::optional<std::uint16_t> alertPortFromText(const std::string& text) {
    // The text is at most 7 characters, so its value fits an int.
    const auto port = static_cast<std::uint16_t>(static_cast<unsigned>(leadingInt(text)) & 0xFFFFu);
    if (port == 0)
        return std::nullopt;
    return port;
}

std::string readAlertPortText(const std::string& settingsPath) {
    return Profile("Settings", settingsPath).GetString("port", kAlertPortDefault, 7);
}

} // namespace platform
