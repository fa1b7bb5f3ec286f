// The unit's measurement bytes, from the conditions it simulates.
#include "unitsim/measurement.h"

#include <algorithm>
#include <cmath>

namespace unitsim {

namespace {

int uniform(std::mt19937& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 254L));
}

// Scales a held value while it rebuilds after a reset.
std::uint8_t held(int value, int framesSinceReset) {
    return toByte(value * std::min(framesSinceReset, Recovery::RecoveryFrames) /
                  double(Recovery::RecoveryFrames));
}

// Modulation in percent, between the two limits.
double modulation(const Conditions& c, std::mt19937& rng) {
    return c.overmodulation ? uniform(rng, 1100, 1250) / 10.0 : uniform(rng, 800, 950) / 10.0;
}

// Code of the field at the tuned frequency, with a little jitter.
std::uint8_t fieldCode(const Conditions& c, std::mt19937& rng) {
    return toByte(2 * carrierLevel(c) + uniform(rng, -4, 4));
}

} // namespace

bool Recovery::restart(char kind) {
    switch (kind) {
    case 'R': noise = 0; return true;
    case 'D': distortion = 0; return true;
    case 'S': separation = 0; return true;
    default: return false;
    }
}

void Recovery::advance() {
    noise = std::min(noise + 1, RecoveryFrames);
    distortion = std::min(distortion + 1, RecoveryFrames);
    separation = std::min(separation + 1, RecoveryFrames);
}

double carrierLevel(const Conditions& c) {
    return c.weakCarrier ? 22.0 : 65.0;
}

FmPacket fmPacket(const Conditions& c, const Recovery& r, std::mt19937& rng) {
    FmPacket p{};
    // Modulation reads as code x 167 / 255 percent.
    p[0] = toByte(modulation(c, rng) * 255 / 167);
    // Audio reads as code x 0.5 - 64 dB: about -10 dB, or -60 dB when silent.
    const int audio = c.silence ? 8 : 108;
    p[1] = toByte(audio + uniform(rng, -3, 3));
    p[2] = toByte(audio + uniform(rng, -3, 3));
    // Phase codes above 240 read as 180 degrees.
    p[3] = toByte(c.phaseInversion ? uniform(rng, 244, 252) : uniform(rng, 0, 12));
    p[4] = toByte(48 + uniform(rng, -1, 1));
    // Pilot: twice its frequency in Hz, 38000 for exactly 19 kHz.
    const int pilot = 38000 + uniform(rng, -4, 4);
    p[5] = toByte(pilot >> 8);
    p[6] = toByte(pilot & 0xFF);
    p[7] = toByte(115 + uniform(rng, -2, 2));
    // Noise reads as -code x 0.5 dB, separation as code x 0.5 dB.
    p[8] = held(100 + uniform(rng, -2, 2), r.noise);
    p[9] = held(100 + uniform(rng, -2, 2), r.noise);
    p[10] = held(100 + uniform(rng, -4, 4), r.separation);
    p[11] = held(100 + uniform(rng, -4, 4), r.separation);
    p[12] = held(10 + uniform(rng, -2, 2), r.distortion);
    // Carrier deviation: 127 is none.
    p[13] = toByte(129 + uniform(rng, -2, 2));
    p[14] = fieldCode(c, rng);
    p[15] = toByte(5 + uniform(rng, -1, 1));
    // RDS subcarrier in Hz (57000 nominal) and its level.
    const int rds = 57000 + uniform(rng, -3, 3);
    p[16] = toByte(rds >> 8);
    p[17] = toByte(rds & 0xFF);
    p[18] = toByte(61 + uniform(rng, -3, 3));
    return p;
}

AmPacket amPacket(const Conditions& c, const Recovery& r, std::mt19937& rng) {
    AmPacket p{};
    // Modulation, positive and negative, read as code x 100 / 152 percent.
    p[0] = c.silence ? toByte(uniform(rng, 2, 5)) : toByte(modulation(c, rng) * 152 / 100);
    p[1] = c.silence ? toByte(uniform(rng, 2, 5)) : toByte(uniform(rng, 116, 128));
    p[2] = toByte(48 + uniform(rng, -1, 1));
    p[3] = held(100 + uniform(rng, -2, 2), r.noise);
    p[4] = held(10 + uniform(rng, -2, 2), r.distortion);
    p[5] = fieldCode(c, rng);
    // Carrier deviation: the far end reads 128 minus the mean code.
    p[6] = toByte(128 + uniform(rng, -2, 2));
    return p;
}

} // namespace unitsim
