#pragma once
// The sweep of the spectrum analyzer: the range a session header asks for,
// the driver frequency of each point and the level a point is counted at.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int SweepStepKHz = 25;
inline constexpr float BandStartMHz = 88.0f;
inline constexpr float BandStopMHz = 108.0f;

struct SweepRange {
    float startMHz = BandStartMHz;
    float stopMHz = BandStopMHz;
    int iStart = 0;
    int iStop = 800;
    // A stop below the start has no point to measure.
    bool empty() const { return iStop < iStart; }
};

// The header's range inside the band: a stop of 0 means the band's end, a
// stop below 89 MHz is raised to 89; both ends are kept within 88-108 MHz
// and the points within 0-800.
SweepRange sweepRangeOf(float startMHz, float stopMHz, int stepKHz = SweepStepKHz);

// Point i in tenths of MHz, as the driver takes it (880 for point 0).
float pointFrequency(int i, int stepKHz = SweepStepKHz);

// The level a raw driver level counts at: with the station's field
// correction (tenths of dB), to the whole dB below, within 30-100 dBuV.
int pointLevel(double rawLevel, double fieldCorrectionTenths);

// The levels of one sweep, and the same levels as the lines of its spectrum
// file.
struct SweepLevels {
    std::vector<int> levels;
    std::string text;

    void add(int level);
    void clear();
};
