#pragma once
// The rules behind the top panel's readouts and the power meter, apart
// from the controls that show them: each takes its state and one new
// sample and says what to show.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace readouts {

// The numeric modulation readout: a new peak shows at once; after 20
// refreshes below it the held value falls by 5 every third refresh until it
// meets the current value.
struct HeldModulation {
    float HeldModulation = 0.0f;
    std::int16_t HoldTicks = 0;
    float HeldFMod = 0.0f;
};
// True when the held value (and so both readouts) is to be written anew.
bool holdModulation(HeldModulation& state, float modulation);

// The mean carrier deviation: the sum of the last 100 samples (missing ones
// count as 0), shown divided by 1000.
class DeviationWindow {
public:
    // Drops the oldest sample, appends `sample`, and returns the new sum.
    double push(float sample);

private:
    std::array<float, 100> samples_{};
};
// A mean deviation of 10 kHz or more either way.
bool deviationBad(double sum);

// "Over": the whole part of the mean of the last four samples is the FM
// deviation the driver reports off scale, either way.
class OverSamples {
public:
    // Adds the newest sample and says whether "Over" is to show.
    bool push(float sample);

private:
    std::array<float, 4> samples_{};
};

// The multipath indicator, 0 to 4 segments lit by the largest residual-AM
// sample of an 11-sample cycle; a weak carrier shows it "bad".
struct MultipathView {
    bool bad = false;
    std::array<bool, 5> lit{};
    bool goodBright = false;
};
struct Multipath {
    int MultipathTicks = 0;
    int MultipathMax = 0;
    // What the indicator shows: a maximum, or nothing when it shows "bad".
    std::optional<int> MultipathShown = 0;
};
// The view to draw when the indicator changes, else nothing.
std::optional<MultipathView> multipathStep(Multipath& state, float residualAm, float fieldIntensity);
// The view of a cycle's maximum on a strong carrier.
MultipathView multipathView(int maximum);

// The modulation bar's markers: they rise at once and fall by 2 a call; a
// restart (the station record's "0") puts them on the current value and
// clears the held peak.
struct BarMarkers {
    double ShownModulation = 0.0;
};
double moveMarkers(BarMarkers& state, std::string& modulationText, float modulationNow,
                   float& modulationPeak);

// The power needle: it jumps up to a higher power at once and sinks by
// 0.75 a tick; its value 90 stands straight up, 115 at -25 degrees.
struct Needle {
    double NeedleValue = 115.0;
    double NeedleAngle = 0.0;
};
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};
inline constexpr int NeedleLength = 1865;
// Moves the needle for a power of `power` tenths and returns its end point
// from the fixed start `pivot`, in twips.
Point moveNeedle(Needle& state, double power, Point pivot);

// The held power readout in tenths: held 1.1 s after the last rise, then
// falling by 1 every third call, never below the current value.
struct PowerHold {
    std::int16_t HeldPower = 0;
    std::int16_t PowerHoldTicks = 0;
};
std::int16_t holdPower(PowerHold& state, std::int16_t power);

// To the nearest whole number, halves to the even one.
std::int16_t roundHalfEven(double value);

// Every fifth call of the 100 ms timer lowers the held modulation peak by 1.
struct PeakDecay {
    std::int16_t PeakDecayTicks = 0;
};
void decayPeak(PeakDecay& state, float& modulationPeak);

// The armed capture's trigger: pilot values of the test frame.
bool captureTriggered(float pilotError, float pilotLevel);

} // namespace readouts
