// The driver's frames to and from the unit.
#include "driver/unit_frame.h"

#include <cmath>
#include <limits>

int frameLength(const std::uint8_t* frame) {
    for (int i = 0; i < MaxFrameSearch; ++i)
        if (frame[i] == FrameEnd)
            return i + 1;
    return 0;
}

int frameCopy(std::uint8_t* to, const std::uint8_t* from) {
    const int n = frameLength(from);
    for (int i = 0; i < n; ++i)
        to[i] = from[i];
    return n;
}

namespace {

// The code before it is cut into bytes. In 64 bits, so that a frequency
// beyond the unit's reach gives a code too large rather than a wrapped one.
std::uint64_t codeOf(std::uint64_t kHz, std::int32_t tunerMode, bool twoByte) {
    if (!twoByte)
        return (kHz + 10700) / 25 - 32;
    if (tunerMode == TunerAM)
        return static_cast<std::uint64_t>(static_cast<double>(kHz + 455) * 0.4);
    return (kHz + 10700) / 25;
}

} // namespace

CodeBytes frequencyCode(std::uint32_t kHz, std::int32_t tunerMode, bool twoByte) {
    const std::uint64_t code = codeOf(kHz, tunerMode, twoByte);
    if (twoByte) {
        std::uint8_t lo = static_cast<std::uint8_t>(code & 0xFF);
        if (lo == 0xFF)
            lo = 0xFE;
        return {static_cast<std::uint8_t>((code >> 8) & 0xFF), lo};
    }
    return {static_cast<std::uint8_t>((code >> 5) & 0xFF), static_cast<std::uint8_t>(code & 0x1F)};
}

bool frequencyCodeCarries(std::uint64_t kHz, std::int32_t tunerMode, bool twoByte) {
    if (kHz > std::numeric_limits<std::uint32_t>::max())
        return false;
    // The high byte takes every bit above the low byte's: all of them, and not as the frame end.
    const std::uint64_t code = codeOf(kHz, tunerMode, twoByte);
    return (twoByte ? code >> 8 : code >> 5) < FrameEnd;
}

std::int64_t frequencyOfCode(std::uint8_t hi, std::uint8_t lo, std::int32_t tunerMode) {
    const std::int64_t code = hi * 256 + lo;
    if (tunerMode == TunerAM)
        return static_cast<std::int64_t>(std::trunc(static_cast<double>(code) * 2.5 - 455));
    return code * 25 - 10700;
}

bool inTunerBand(std::int64_t kHz, std::int32_t tunerMode) {
    return tunerMode == TunerAM ? kHz >= 530 && kHz <= 1710 : kHz >= 87400 && kHz <= 108500;
}

std::int64_t spectrumIndex(std::uint32_t kHz, std::int32_t tunerMode) {
    const std::int64_t base = tunerMode == TunerAM ? 530 : 87500;
    // Below the band the index is negative: such a point lies outside the buffer.
    const std::int64_t d = static_cast<std::int64_t>(kHz) - base;
    return d >= 0 ? d / 25 : (d - 24) / 25;
}

std::uint8_t tuneFlags(std::int32_t tunerMode, bool average, bool stereoMode, bool reference) {
    return static_cast<std::uint8_t>(tunerMode * 16 + (average ? 4 : 0) + (stereoMode ? 2 : 0) +
                                     (reference ? 1 : 0) + 8);
}

bool tuneFlagsCarry(std::int32_t tunerMode, bool average, bool stereoMode, bool reference) {
    return tunerMode >= 0 && tunerMode <= 15 &&
           tuneFlags(tunerMode, average, stereoMode, reference) != FrameEnd;
}

Command6 tuneCommand(std::uint8_t flags, CodeBytes f) {
    return {FrameStart, 'N', flags, f.hi, f.lo, FrameEnd};
}

Command9 sweepCommand(CodeBytes start, CodeBytes end, std::uint8_t step, std::uint8_t delay) {
    return {FrameStart, 'A', start.hi, start.lo, end.hi, end.lo, step, delay, FrameEnd};
}

Command6 levelCommand(CodeBytes f) {
    return {FrameStart, 'A', f.hi, f.lo, 0x00, FrameEnd};
}

Command6 responseCommand() {
    return {FrameStart, 'F', 0x00, 0x00, 0x00, FrameEnd};
}

Command6 resetCommand(std::uint8_t kind) {
    return {FrameStart, 'R', kind, 0x00, 0x00, FrameEnd};
}

Command6 identifyCommand() {
    return {FrameStart, 'I', 0x00, 0x00, 0x00, FrameEnd};
}
