#pragma once
// The frames the driver and the unit exchange: 0x01, a letter, parameter
// bytes (never 0xFF), 0xFF. Pure functions over byte arrays.
#include <array>
#include <cstdint>

constexpr std::uint8_t FrameStart = 0x01;
constexpr std::uint8_t FrameEnd = 0xFF;
constexpr int MaxFrameSearch = 1024;

enum DriverStatus : std::int32_t {
    StatusOk = 0,
    StatusNoTimer = 2,
    StatusRefused = 3,
    StatusNoAnswer = 4,
    StatusNotSent = 5,
    StatusBadAnswer = 6,
    StatusBusy = 7,
    StatusOutOfRange = 8,
};

enum LinkState : std::uint32_t {
    LinkNotConnected = 0,
    LinkDialling = 1,
    LinkData = 2,
    LinkAudio = 3,
    LinkDirect = 4,
};

constexpr std::int32_t TunerFM = 0;
constexpr std::int32_t TunerAM = 1;

// Position of the first 0xFF plus one, searched within 1024 bytes; 0 when
// there is none.
int frameLength(const std::uint8_t* frame);
// Copies a frame up to and including its first 0xFF; the bytes copied.
int frameCopy(std::uint8_t* to, const std::uint8_t* from);

struct CodeBytes {
    std::uint8_t hi;
    std::uint8_t lo;
    bool operator==(const CodeBytes&) const = default;
};

// The two command bytes of a frequency in kHz, in the one-byte (default) or
// two-byte code. A two-byte low byte of 0xFF goes out as 0xFE.
CodeBytes frequencyCode(std::uint32_t kHz, std::int32_t tunerMode, bool twoByte);
// Whether that code carries the frequency: its high byte holds the code's
// upper bits whole and is not the frame end. Another frequency would tune
// one the caller did not ask for, or cut the frame short.
bool frequencyCodeCarries(std::uint64_t kHz, std::int32_t tunerMode, bool twoByte);
// The frequency in kHz that the unit reports in the two-byte code; low
// codes give frequencies below zero.
std::int64_t frequencyOfCode(std::uint8_t hi, std::uint8_t lo, std::int32_t tunerMode);
// Whether the tuner can stand at a frequency: 87400 to 108500 kHz in FM
// (and every mode but AM), 530 to 1710 kHz in AM.
bool inTunerBand(std::int64_t kHz, std::int32_t tunerMode);
// The spectrum buffer index of a frequency (may fall outside 0..1023).
std::int64_t spectrumIndex(std::uint32_t kHz, std::int32_t tunerMode);

// Flags byte of the 'N' command: bit 3 set, mode in bits 4..7, the switches
// average, stereo mode and reference in bits 2, 1, 0.
std::uint8_t tuneFlags(std::int32_t tunerMode, bool average, bool stereoMode, bool reference);
// Whether that byte carries the tuner mode: the mode fits its four bits
// (0 to 15) and the byte is not the frame end (mode 15, every switch on).
bool tuneFlagsCarry(std::int32_t tunerMode, bool average, bool stereoMode, bool reference);

using Command6 = std::array<std::uint8_t, 6>;
using Command9 = std::array<std::uint8_t, 9>;

Command6 tuneCommand(std::uint8_t flags, CodeBytes f);
Command9 sweepCommand(CodeBytes start, CodeBytes end, std::uint8_t step, std::uint8_t delay);
Command6 levelCommand(CodeBytes f);
Command6 responseCommand();
Command6 resetCommand(std::uint8_t kind);
Command6 identifyCommand();
