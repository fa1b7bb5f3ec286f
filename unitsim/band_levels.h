#pragma once
// Field levels across a band, for sweeps and level commands: a few fixed
// stations and the tuned one on a noise floor.
#include "unitsim/frame.h"
#include "unitsim/frequency_code.h"
#include "unitsim/measurement.h"

#include <cstdint>
#include <random>

namespace unitsim {

// Points of a sweep, and the spacing of the far end's spectrum buffer.
inline constexpr std::uint32_t SweepSpacingKHz = 25;
// The far end reads a sweep frame of at most 1024 bytes.
inline constexpr std::uint32_t MaxSweepPoints = 1021;

struct Sweep {
    std::uint32_t startKHz = 0;
    std::uint32_t endKHz = 0;
    std::uint32_t step = 1; // points of the far end's buffer per measured point
    std::uint8_t delay = 0; // dwell code
    std::uint32_t points() const;
};

struct Station {
    std::uint32_t kHz;
    double dBuV;
};

// Level code (2 x dBuV) at a frequency.
std::uint8_t levelCode(std::uint32_t kHz, Band band, const Station& tuned, std::mt19937& rng);

// The data bytes of one sweep frame, lowest frequency first unless descending.
Bytes sweepLevels(const Sweep& sweep, Band band, const Station& tuned, bool descending, std::mt19937& rng);

// Milliseconds one sweep takes: the dwell code in tenths of a millisecond per point.
std::uint32_t sweepMillis(const Sweep& sweep);

// Data bytes of the second frequency-response frame: 8 x (frequency hi, lo, level code).
Bytes frequencyResponse();

} // namespace unitsim
