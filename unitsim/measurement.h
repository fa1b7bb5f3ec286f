#pragma once
// The unit's measurement bytes. Codes are chosen so that the far end's
// conversion gives plausible readings; field and level codes assume a
// calibration of 0.5 dBuV per code (code = 2 x dBuV).
#include <array>
#include <cstdint>
#include <random>

namespace unitsim {

// What the measured station is doing; each drives one of the far end's alarms or counts.
struct Conditions {
    bool overmodulation = false;
    bool weakCarrier = false;
    bool silence = false;
    bool phaseInversion = false;
};

// Noise, distortion and separation are held values that the unit rebuilds
// after a reset: zero at first, back to normal after RecoveryFrames frames.
struct Recovery {
    static constexpr int RecoveryFrames = 20;
    int noise = RecoveryFrames;
    int distortion = RecoveryFrames;
    int separation = RecoveryFrames;

    // Starts over the kind of a reset letter ('R', 'D', 'S'); true when the letter names one.
    bool restart(char kind);
    // One more frame measured.
    void advance();
};

using FmPacket = std::array<std::uint8_t, 19>;
using AmPacket = std::array<std::uint8_t, 7>;

FmPacket fmPacket(const Conditions& conditions, const Recovery& recovery, std::mt19937& rng);
AmPacket amPacket(const Conditions& conditions, const Recovery& recovery, std::mt19937& rng);

// Field intensity at the tuned frequency, in dBuV.
double carrierLevel(const Conditions& conditions);

} // namespace unitsim
