#pragma once
// A log of the line, one event a line, flushed as written so a test can read
// it while the unit runs:
//   <ms> RX 01 49 00 00 00 FF    bytes received, as read
//   <ms> TX 01 49 01 07 00 FF    a frame (or noise) sent
//   <ms> -- stop burst 1         what the unit made of it
#include "unitsim/scenario.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace unitsim {

std::string hexBytes(std::span<const std::uint8_t> bytes);

class TrafficLog {
public:
    // No file (an empty path) logs nothing. Throws std::system_error when the file cannot be made.
    explicit TrafficLog(const std::string& path);
    ~TrafficLog();
    TrafficLog(const TrafficLog&) = delete;
    TrafficLog& operator=(const TrafficLog&) = delete;

    void received(Millis now, std::span<const std::uint8_t> bytes);
    void sent(Millis now, std::span<const std::uint8_t> bytes);
    void note(Millis now, const std::string& text);

private:
    void line(Millis now, const char* tag, const std::string& text);
    std::FILE* file_ = nullptr;
};

} // namespace unitsim
