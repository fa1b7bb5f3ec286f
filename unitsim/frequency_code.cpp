// Frequency codes of the unit's commands and reports.
#include "unitsim/frequency_code.h"

#include <algorithm>

namespace unitsim {

namespace {

// Converts kHz to unit codes and back, subtracting a band offset when reading a code and adding it
// when reporting.
constexpr std::int64_t FmOffset = 10700;
constexpr std::int64_t AmOffset = 455;

} // namespace

Band bandOfFlags(std::uint8_t flags) {
    // 0x12 reads as AM; 0x02 and 0x22 read as FM.
    return (flags >> 4) == 1 ? Band::Am : Band::Fm;
}

std::uint32_t commandFrequency(std::uint8_t hi, std::uint8_t lo, Band band, bool twoByte) {
    if (!twoByte)
        return static_cast<std::uint32_t>(std::max<std::int64_t>(0, (hi * 32 + lo + 32) * 25 - FmOffset));
    return codeFrequency(static_cast<std::uint16_t>(hi * 256 + lo), band);
}

std::uint16_t reportCode(std::uint32_t kHz, Band band) {
    // Integer forms of (f + 455) x 0.4 and (f + 10700) / 25, both truncated.
    const std::int64_t code = band == Band::Am ? (kHz + AmOffset) * 2 / 5 : (kHz + FmOffset) / 25;
    return static_cast<std::uint16_t>(std::min<std::int64_t>(code, 0xFFFF));
}

std::uint32_t codeFrequency(std::uint16_t code, Band band) {
    // Code 426 reads back as 610 kHz, so an AM round trip can lose up to 2.5 kHz.
    const std::int64_t kHz = band == Band::Am ? code * 5 / 2 - AmOffset : code * 25 - FmOffset;
    return static_cast<std::uint32_t>(std::max<std::int64_t>(0, kHz));
}

} // namespace unitsim
