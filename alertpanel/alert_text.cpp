// The alert panel's texts of an alert: message, list line, datagram, mail and SMS.
#include "alertpanel/alert_text.h"

#include <cstdio>

// Only the three alarm kinds have a message; any other kind, such as the -1 the main window passes
// for a kind too large for an int, gives nothing.
std::optional<std::string> AlertText(int kind, std::int32_t value, std::int32_t limit) {
    const char* format = nullptr;
    switch (kind) {
    case Modulation: format = "Modulation is  %d %% (max value is %d %%)"; break;
    case Carrier: format = "Carrier level is %d dB (min value is %d dB)"; break;
    case Silence: format = "Silence detected for %d seconds (max value is %d secs.)"; break;
    default: return std::nullopt;
    }
    // The longest format with two eleven-character values comes to about 73 characters, so 96
    // holds every message, and "%%" prints a single percent sign.
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<int>(value), static_cast<int>(limit));
    return text;
}

std::string AlertLine(std::int32_t timeOfDay, const std::string& text) {
    char clock[16];
    // A minute is 6000 hundredths and an hour 360000; 4530000 gives 12 hours and 4530000 / 6000 %
    // 60 = 35, so "12:35 ".
    std::snprintf(clock, sizeof clock, "%2d:%02d ", static_cast<int>(timeOfDay / 360000),
                  static_cast<int>(timeOfDay / 6000 % 60));
    return clock + text;
}

std::string SmsAddress(const std::string& phone, const std::string& format) {
    if (phone.find('@') != std::string::npos)
        return phone;
    const auto at = format.find('@');
    // A pattern with no '@' is taken whole as the domain, so "gw" gives "@gw".
    const std::string suffix = at == std::string::npos ? "@" + format : format.substr(at);
    const auto dollar = format.find('$');
    // Text between '$' and '@' is dropped; with "+$@gw" and phone "555" the result is "+555@gw".
    const std::string prefix = dollar == std::string::npos ? std::string() : format.substr(0, dollar);
    return prefix + phone + suffix;
}
