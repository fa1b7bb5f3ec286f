#pragma once
// Frames on the unit's line: 0x01, a letter, parameters, 0xFF.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace unitsim {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t FrameStart = 0x01;
inline constexpr std::uint8_t FrameEnd = 0xFF;

// Parameters are clamped to 0xFE: the far end ends a frame at the first 0xFF.
Bytes encodeFrame(char letter, std::span<const std::uint8_t> params = {});

// One thing read off the line: a whole frame (start to end byte), or bytes
// that belong to no frame, which the unit takes as a stop request.
struct LineItem {
    enum class Kind { Frame, Stray };
    Kind kind;
    Bytes bytes;
};

// Splits received bytes into frames and stray bytes, across any number of reads.
class FrameParser {
public:
    // Longer than any command; a frame still open at this length is noise.
    static constexpr std::size_t MaxFrame = 16;

    std::vector<LineItem> feed(std::span<const std::uint8_t> bytes);
    // Gives up the frame in progress, as stray bytes.
    std::vector<LineItem> flush();
    bool inFrame() const { return !frame_.empty(); }

private:
    Bytes frame_;
};

} // namespace unitsim
