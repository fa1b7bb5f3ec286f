// The log of the line.
#include "unitsim/traffic_log.h"

#include <cerrno>
#include <system_error>

namespace unitsim {

// Two uppercase hex digits per byte, separated by single spaces with none trailing. {0x01, 0xFF}
// gives "01 FF", and an empty span gives an empty string.
std::string hexBytes(std::span<const std::uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += Digits[b >> 4];
        text += Digits[b & 0x0F];
    }
    return text;
}

TrafficLog::TrafficLog(const std::string& path) {
    // An empty path leaves file_ null, and line() then drops every event.
    if (path.empty())
        return;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_)
        throw std::system_error(errno, std::generic_category(), path);
}

TrafficLog::~TrafficLog() {
    if (file_)
        std::fclose(file_);
}

void TrafficLog::received(Millis now, std::span<const std::uint8_t> bytes) {
    line(now, "RX", hexBytes(bytes));
}

void TrafficLog::sent(Millis now, std::span<const std::uint8_t> bytes) {
    line(now, "TX", hexBytes(bytes));
}

void TrafficLog::note(Millis now, const std::string& text) {
    line(now, "--", text);
}

void TrafficLog::line(Millis now, const char* tag, const std::string& text) {
    if (!file_)
        return;
    // The time goes out as a plain count of milliseconds before the tag.
    std::fprintf(file_, "%lld %s %s\n", static_cast<long long>(now.count()), tag, text.c_str());
    std::fflush(file_);
}

} // namespace unitsim
