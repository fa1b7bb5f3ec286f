// The spectrum analyzer's sweep: range, points and levels.
#include "analyzer/tools/session_sweep.h"

#include "analyzer/main/graph_plotter.h"
#include "analyzer/tools/session_header.h"
#include "analyzer/tools/tool_helpers.h"

#include <algorithm>
#include <cmath>

namespace {

// Maps a frequency to its point index: the MHz above the band start, in kHz, divided by the step
// and rounded. For example, 98.0 MHz at 25 kHz gives 10 * 1000 / 25 = 400. Frequencies outside the
// band land on the first or last point.
int pointOf(float mhz, int stepKHz) {
    const int i = roundHalfEven((static_cast<double>(mhz) - BandStartMHz) * 1000 / stepKHz);
    return std::clamp(i, 0, DensityPoints - 1);
}

} // namespace

// Nothing keeps the stop above the start. A start of 100 MHz with a stop of 95 gives iStart 480
// and iStop 280, which empty() then reports.
SweepRange sweepRangeOf(float startMHz, float stopMHz, int stepKHz) {
    SweepRange r;
    r.startMHz = std::isnan(startMHz) ? BandStartMHz : std::clamp(startMHz, BandStartMHz, BandStopMHz);
    float stop = stopMHz;
    if (stop == 0.0f || std::isnan(stop))
        stop = BandStopMHz;
    if (stop < 89.0f)
        stop = 89.0f;
    r.stopMHz = std::min(stop, BandStopMHz);
    r.iStart = pointOf(r.startMHz, stepKHz);
    r.iStop = pointOf(r.stopMHz, stepKHz);
    return r;
}

float pointFrequency(int i, int stepKHz) {
    // Point 800 at 25 kHz is 20000 kHz, so 108.0 MHz, written as 1080 tenths.
    const auto product = static_cast<std::int16_t>(i * stepKHz);
    return static_cast<float>((product / 1000.0 + BandStartMHz) * 10);
}

int pointLevel(double rawLevel, double fieldCorrectionTenths) {
    const double level = shownLevel(rawLevel, fieldCorrectionTenths);
    // The negated test also sends a NaN level to the lowest level.
    if (!(level >= DensityLowestLevel))
        return DensityLowestLevel;
    // The cast drops the fraction, so 57.9 counts as 57.
    return static_cast<int>(std::min(level, 100.0));
}

void SweepLevels::add(int level) {
    levels.push_back(level);
    // Each level's text ends in CR LF, so text grows into the level lines of the spectrum file, in
    // step with levels.
    text += std::to_string(level) + "\r\n";
}

void SweepLevels::clear() {
    levels.clear();
    text.clear();
}
