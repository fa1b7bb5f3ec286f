// The rules behind the top panel's readouts and the power meter.
#include "analyzer/main/readout_rules.h"

#include "analyzer/main/program_state.h"
#include "driver/measurement_slots.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace readouts {

// Held 80 with m at 60: calls 1 to 20 return false, call 21 drops it to 75, and from then on every
// third call drops 5 more. HeldFMod is the held value scaled by 75/100, so 100 gives 75.
bool holdModulation(HeldModulation& s, float m) {
    if (m >= s.HeldModulation) {
        s.HeldModulation = m;
        s.HoldTicks = 0;
        s.HeldFMod = m / 100.0f * 75.0f;
        return true;
    }
    ++s.HoldTicks;
    if (s.HoldTicks <= 20)
        return false;
    // Setting 18 rather than 0 is what makes the next fall come on the third call.
    s.HoldTicks = 18;
    s.HeldModulation -= 5.0f;
    if (s.HeldModulation < m) {
        s.HeldModulation = m;
        s.HoldTicks = 0;
    }
    s.HeldFMod = s.HeldModulation / 100.0f * 75.0f;
    if (s.HeldModulation < 0.0f)
        s.HeldModulation = 0.0f;
    return true;
}

double DeviationWindow::push(float sample) {
    // The oldest sample is at the front; the sum is taken afresh over all 100 slots in double.
    std::shift_left(samples_.begin(), samples_.end(), 1);
    samples_.back() = sample;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0,
                           [](double sum, float v) { return sum + static_cast<double>(v); });
}

bool deviationBad(double sum) {
    return sum >= 10000.0 || sum <= -10000.0;
}

bool OverSamples::push(float sample) {
    // The newest sample is at the front. The mean is truncated toward zero, so four samples of
    // -X.7 compare as X.
    std::shift_right(samples_.begin(), samples_.end(), 1);
    samples_.front() = sample;
    const double mean = std::accumulate(samples_.begin(), samples_.end(), 0.0,
                                        [](double sum, float v) { return sum + static_cast<double>(v); }) /
                        4.0;
    return std::abs(std::trunc(mean)) == DeviationOffScale;
}

MultipathView multipathView(int maximum) {
    // A maximum of 12 is below 28, 21 and 16, so 3 segments light and goodBright is set; 28 or
    // more lights none.
    static constexpr std::array<int, 5> Thresholds{28, 21, 16, 11, 6};
    MultipathView view;
    view.bad = maximum >= 28;
    for (std::size_t k = 0; k < Thresholds.size(); ++k)
        view.lit[k] = maximum < Thresholds[k];
    view.goodBright = maximum < 16;
    return view;
}

std::optional<MultipathView> multipathStep(Multipath& s, float residualAm, float fieldIntensity) {
    const int v = static_cast<int>(std::abs(std::trunc(static_cast<double>(residualAm))));
    // The first cycle starts at 0 and collects 10 samples. Later cycles start at -1 and collect
    // 11. The evaluating call's own sample is not counted.
    if (s.MultipathTicks < 10) {
        ++s.MultipathTicks;
        s.MultipathMax = std::max(s.MultipathMax, v);
        return std::nullopt;
    }
    // On a weak carrier the ticks and maximum are not reset, so each further call evaluates at
    // once; "bad" is drawn only on the first of them.
    if (fieldIntensity < 45.0f) {
        if (!s.MultipathShown)
            return std::nullopt;
        s.MultipathShown.reset();
        return MultipathView{.bad = true, .lit = {}, .goodBright = false};
    }
    std::optional<MultipathView> redraw;
    // An empty MultipathShown never equals a maximum, so the first strong cycle after "bad" always
    // redraws.
    if (s.MultipathShown != s.MultipathMax) {
        s.MultipathShown = s.MultipathMax;
        redraw = multipathView(s.MultipathMax);
    }
    s.MultipathMax = 0;
    s.MultipathTicks = -1;
    return redraw;
}

double moveMarkers(BarMarkers& s, std::string& modulationText, float modulationNow, float& modulationPeak) {
    double d = 0.0;
    // Any text that reads as 0, empty included, restarts the markers.
    if (leadingNumber(modulationText) == 0.0) {
        d = modulationNow;
        modulationPeak = 0.0f;
        modulationText = flag::BarRunning;
    } else {
        // Shown 50 with 30 now gives 48.
        d = s.ShownModulation - 2.0 > modulationNow ? s.ShownModulation - 2.0 : modulationNow;
    }
    s.ShownModulation = d;
    return d;
}

Point moveNeedle(Needle& s, double power, Point pivot) {
    // A power of 25 gives 90, straight up. The needle jumps to a lower value at once and otherwise
    // keeps its own.
    const double t = 115.0 - std::trunc(power);
    if (s.NeedleValue > t)
        s.NeedleValue = t;
    s.NeedleAngle = 2.0 * std::numbers::pi * (90.0 - s.NeedleValue) / 360.0;
    const Point end{static_cast<int>(std::lround(pivot.x + NeedleLength * std::sin(s.NeedleAngle))),
                    static_cast<int>(std::lround(pivot.y - NeedleLength * std::cos(s.NeedleAngle)))};
    // The 0.75 is added after the end point is taken, so the drawn position shows the sink from
    // the previous tick.
    s.NeedleValue += 0.75;
    return end;
}

std::int16_t holdPower(PowerHold& s, std::int16_t v) {
    if (v >= s.HeldPower) {
        s.HeldPower = v;
        s.PowerHoldTicks = 0;
        return s.HeldPower;
    }
    ++s.PowerHoldTicks;
    // As in holdModulation, resetting to 8 spaces each further fall three calls apart; the held
    // value never falls below v.
    if (s.PowerHoldTicks > 10) {
        s.PowerHoldTicks = 8;
        if (s.HeldPower - 1 >= v) {
            --s.HeldPower;
        } else {
            s.HeldPower = v;
            s.PowerHoldTicks = 0;
        }
    }
    if (s.HeldPower < 0)
        s.HeldPower = 0;
    return s.HeldPower;
}

std::int16_t roundHalfEven(double value) {
    // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4; results are clamped to the
    // int16 range.
    return static_cast<std::int16_t>(std::clamp(std::nearbyint(value), -32768.0, 32767.0));
}

void decayPeak(PeakDecay& s, float& modulationPeak) {
    if (s.PeakDecayTicks == 4) {
        s.PeakDecayTicks = 0;
        modulationPeak -= 1.0f;
    } else {
        ++s.PeakDecayTicks;
    }
}

bool captureTriggered(float pilotError, float pilotLevel) {
    // Both values are floored, so 18.9 still matches 18 but 19.0 does not.
    return std::floor(pilotError) == 11583.0f && std::floor(pilotLevel) == 18.0f;
}

} // namespace readouts
