// Field levels across a band: the stations, the noise floor, sweeps and the frequency response.
#include "unitsim/band_levels.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace unitsim {

namespace {

constexpr double NoiseFloor = 12.0;

constexpr Station FmStations[] = {{88100, 58},  {91400, 47},  {95200, 70},
                                  {101700, 62}, {104300, 50}, {106900, 40}};
constexpr Station AmStations[] = {{612, 60}, {882, 55}, {1206, 48}, {1521, 52}};

// How fast a station's level falls off away from its frequency, per kHz.
double slope(Band band) {
    return band == Band::Am ? 1.0 : 0.15;
}

double stationLevel(const Station& s, std::uint32_t kHz, Band band) {
    const double offset = std::abs(double(kHz) - double(s.kHz));
    return s.dBuV - slope(band) * offset;
}

} // namespace

std::uint32_t Sweep::points() const {
    if (endKHz <= startKHz)
        return 1;
    return std::min((endKHz - startKHz) / (SweepSpacingKHz * std::max<std::uint32_t>(step, 1)) + 1,
                    MaxSweepPoints);
}

std::uint8_t levelCode(std::uint32_t kHz, Band band, const Station& tuned, std::mt19937& rng) {
    double level = std::max(NoiseFloor, stationLevel(tuned, kHz, band));
    const auto stations =
        band == Band::Am ? std::span<const Station>(AmStations) : std::span<const Station>(FmStations);
    for (const Station& s : stations)
        level = std::max(level, stationLevel(s, kHz, band));
    const int jitter = std::uniform_int_distribution<int>(-2, 2)(rng);
    return static_cast<std::uint8_t>(std::clamp(std::lround(2 * level) + jitter, 0L, 254L));
}

Bytes sweepLevels(const Sweep& sweep, Band band, const Station& tuned, bool descending, std::mt19937& rng) {
    const std::uint32_t n = sweep.points();
    const std::uint32_t spacing = SweepSpacingKHz * std::max<std::uint32_t>(sweep.step, 1);
    Bytes levels;
    levels.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i)
        levels.push_back(levelCode(sweep.startKHz + i * spacing, band, tuned, rng));
    if (descending)
        std::reverse(levels.begin(), levels.end());
    return levels;
}

std::uint32_t sweepMillis(const Sweep& sweep) {
    // A floor keeps a short sweep from flooding the line.
    constexpr std::uint32_t Shortest = 10;
    return std::max(Shortest, (sweep.points() * sweep.delay + 9) / 10);
}

Bytes frequencyResponse() {
    struct Point {
        std::uint16_t hz;
        double dB;
    };
    // Flat in the middle, falling off at both ends.
    constexpr Point Points[] = {{50, -0.8},  {100, -0.3},  {400, 0.0},    {1000, 0.0},
                                {3000, 0.1}, {7500, -0.2}, {10000, -0.6}, {15000, -1.5}};
    Bytes out;
    for (const Point& p : Points) {
        out.push_back(static_cast<std::uint8_t>(p.hz >> 8));
        out.push_back(static_cast<std::uint8_t>(p.hz & 0xFF));
        // The far end reads the level as code x 0.5 - 64 dB.
        out.push_back(static_cast<std::uint8_t>(std::lround((p.dB + 64) * 2)));
    }
    return out;
}

} // namespace unitsim
