// The UDP port of the alert datagrams.
#include "platform/alert_port.h"

#include "platform/files.h"
#include "platform/profile.h"

#include <filesystem>

namespace platform {
namespace {

// The port is read as a text of at most this many characters.
constexpr std::size_t PortTextMax = 7;

} // namespace

std::optional<std::uint16_t> alertPortFromText(const std::string& text) {
    // The text is at most PortTextMax characters, so its value fits an int.
    const auto port = static_cast<std::uint16_t>(static_cast<unsigned>(leadingInt(text)) & 0xFFFFu);
    if (port == 0)
        return std::nullopt;
    return port;
}

std::string readAlertPortText(const std::string& settingsPath) {
    return Profile(AlertSettingsSection, settingsPath).GetString(AlertPortKey, AlertPortDefault, PortTextMax);
}

std::string alertPortSource(const std::string& settingsPath) {
    const std::string file = resolvePath(settingsPath);
    std::error_code error;
    const std::string shown = std::filesystem::absolute(file, error).string();
    const std::string key = std::string("[") + AlertSettingsSection + "] " + AlertPortKey;
    if (Profile(AlertSettingsSection, settingsPath).read(AlertPortKey))
        return key + " of " + shown;
    if (std::filesystem::exists(file, error))
        return "the default: " + shown + " has no " + key;
    return "the default: there is no " + shown;
}

} // namespace platform
