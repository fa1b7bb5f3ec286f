// The driver's measurement conversion.
#include "driver/measurement_conversion.h"

#include "driver/hardware_version.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SeparationLimitDb = 92.0;

// Deviation codes the unit sends for an off-scale carrier.
constexpr std::uint8_t DeviationLow = 254;
constexpr std::uint8_t DeviationHigh = 253;

// The version is compared as the float the unit reported, widened to double:
// 1.6f lies just above 1.6, so a reported 1.6 is above 1.6.
struct Version {
    double value;
    bool atLeast(double v) const { return value >= v; }
    bool above(double v) const { return value > v; }
};

// Narrows a double to the float a slot holds; fmDeviation narrows midway, so its rounding starts
// from the float.
float stored(double value) {
    return static_cast<float>(value);
}

double word(std::uint8_t high, std::uint8_t low) {
    return high * 256.0 + low;
}

// Slots 8..12 from the packet as it stands.
void computeResetSlots(const RawPacket& packet, MeasurementVector& vector, const ConversionContext& context) {
    // Noise comes as a positive half-dB code, negated: code 40 reads -20 dB.
    vector[SlotNoiseLeft] = stored(packet[8] * -0.5);
    vector[SlotNoiseRight] = stored(packet[9] * -0.5);
    const double s10 = packet[10] * 0.5;
    const double s11 = packet[11] * 0.5;
    const auto& distortion =
        context.tunerMode == TunerAM ? context.tables.DistorsionAM : context.tables.Distorsion;
    vector[SlotDistortion] = distortion[packet[12]];

    // Codes above 184 are not separations the unit can measure: keep the
    // last good value rather than show a spike.
    if (s10 > SeparationLimitDb) {
        if (context.debugLog)
            std::fputs("Debug: filtrado valor invalido datos[10]\n", context.debugLog);
    } else {
        vector[SlotSeparationLeft] = stored(s10);
    }
    if (s11 > SeparationLimitDb) {
        if (context.debugLog)
            std::fputs("Debug: filtrado valor invalido datos[11]\n", context.debugLog);
    } else {
        vector[SlotSeparationRight] = stored(s11);
    }
}

void convertModulation(const RawPacket& packet, MeasurementVector& vector, const ConversionContext& context) {
    if (context.tunerMode != TunerAM) {
        // Scales code 255 to 167 %, then rounds to the nearest half percent; truncation floors
        // since x is never negative: code 100 gives 65.49, then 131.48, truncated 131, so 65.5 %.
        const float x = stored(packet[0] * 167.0 / 255.0);
        vector[SlotModulation] = stored(std::trunc((x + 0.25) * 2.0) * 0.5);
        // Half-dB codes offset by 64: code 128 is 0 dB.
        vector[SlotAudioLeft] = stored(packet[1] * 0.5 - 64.0);
        vector[SlotAudioRight] = stored(packet[2] * 0.5 - 64.0);
        return;
    }
    // Code 152 is 100 %.
    vector[SlotModulation] = stored(packet[0] * 100.0 / 152.0);
    vector[SlotAudioLeft] = stored(packet[1] * 100.0 / 152.0);
    vector[SlotAudioRight] = stored(packet[2] * 100.0 / 152.0);
    // A hold mark further ahead than one hold can reach is stale (the tick
    // counter wrapped): drop it instead of freezing the readouts.
    if (context.amHoldUntil > context.tickCount + AmHoldMs)
        context.amHoldUntil = 0;
    // The unit's AM levels settle only some seconds after a tune.
    if (context.tickCount < context.amHoldUntil) {
        vector[SlotModulation] = vector[SlotAudioRight];
        vector[SlotAudioLeft] = vector[SlotAudioRight];
    }
}

// Codes up to 5 read 0 and above 240 read 180; code 100 gives 100 x 0.64 - 6 = 58 degrees, code
// 200 gives 135.
double piecewisePhase(std::uint8_t b3) {
    if (b3 <= 5)
        return 0.0;
    if (b3 <= 50)
        return b3 * 0.555 - 1.75;
    if (b3 <= 100)
        return b3 * 0.64 - 6.0;
    if (b3 <= 150)
        return b3 * 0.68 - 10.0;
    if (b3 <= 200)
        return b3 * 0.86 - 37.0;
    if (b3 <= 240)
        return b3 - 65.0;
    return 180.0;
}

// Below 25 % modulation the unit's phase reading is noise.
float phase(std::uint8_t b3, float modulation, Version version) {
    if (modulation <= 25.0f)
        return 0.0f;
    // Above 1.6, except where the version equals ModemLinkVersion, the curve applies; otherwise
    // code 128 gives 90 degrees.
    if (version.above(1.6) && version.value != ModemLinkVersion)
        return stored(piecewisePhase(b3));
    return stored(b3 * 180.0 / 256.0);
}

// Off-scale codes return at once and stay out of the history. Others are added first, so count is
// at least 1 at the division: codes 120 and 121 give mean 120, deviation 8. Means below 29 or
// above 227 report off scale.
float amDeviation(std::uint8_t code, DeviationHistory& history) {
    if (code == DeviationLow)
        return -AmDeviationOffScale;
    if (code == DeviationHigh)
        return AmDeviationOffScale;
    history.add(code);
    const std::int32_t deviation = 128 - history.sum / history.count;
    if (deviation < -99)
        return -AmDeviationOffScale;
    if (deviation > 99)
        return AmDeviationOffScale;
    return static_cast<float>(deviation);
}

float fmDeviation(std::uint8_t code, Version version) {
    // Before 1.5 every code, 253 and 254 included, reads (code - 128) x 0.5.
    if (!version.atLeast(1.5))
        return stored((code - 128) * 0.5);
    if (code == DeviationLow)
        return -DeviationOffScale;
    if (code == DeviationHigh)
        return DeviationOffScale;
    // Steps of 0.64 about 127, rounded half away from zero: code 130 gives 1.92, so 2; code 120
    // gives -4.48, so -4.
    const double v = stored((code - 127) * 64 * 0.01);
    return stored(v >= 0.0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5));
}

void convertRds(const RawPacket& packet, MeasurementVector& vector, Version version) {
    if (!version.atLeast(FirstSweepVersion)) {
        vector[SlotRdsError] = 0.0f;
        vector[SlotRdsLevel] = 0.0f;
        return;
    }
    // Word 57010 reads +10 Hz.
    vector[SlotRdsError] = stored(word(packet[16], packet[17]) - 57000.0);
    vector[SlotRdsLevel] = stored(packet[18] * 10.0 / 256.0);
    // A weak RDS subcarrier gives no usable frequency either.
    if (!(vector[SlotRdsLevel] > 0.5f)) {
        vector[SlotRdsError] = 0.0f;
        vector[SlotRdsLevel] = 0.0f;
    }
}

// The unit's residual detector is calibrated against the field intensity;
// the curves changed with hardware 1.7.
double amResidual(std::uint8_t b15, double field, Version version) {
    // Field 70 with code 100 gives ((65 - 70) x -0.048 + 0.4717) x 100, about 71.2.
    if (!version.atLeast(FirstSweepVersion)) {
        if (field <= 64.0)
            return b15 * 0.49019607843137253;
        if (field <= 79.0)
            return ((65.0 - field) * -0.048 + 0.4716981132075472) * b15;
        if (field <= 92.0)
            return ((80.0 - field) * 0.0508 + 1.0) * b15;
        return ((93.0 - field) * -0.106 + 0.4098360655737705) * b15;
    }
    // From FirstSweepVersion: 40 dBuV or less reads a fixed 50; field 80 with code 100 gives 7400
    // / 168, about 44.
    if (field <= 40.0)
        return 50.0;
    if (field <= 64.0)
        return b15 * 16.666666 / field + (field - 52.0) * 1.5;
    if (field <= 70.0)
        return (435.0 / (field * 3.0) - 1.5) * b15;
    return b15 * 74.0 / (field * 2.1);
}

} // namespace

void DeviationHistory::add(std::int32_t code) {
    // When full the oldest code leaves the sum and the rest shift down one place, so sum always
    // equals the codes held and count never exceeds capacity.
    if (count >= capacity) {
        sum -= codes[0];
        std::copy(codes.begin() + 1, codes.end(), codes.begin());
        --count;
    }
    codes[count++] = code;
    sum += code;
}

void convertMeasurement(const RawPacket& packet, MeasurementVector& vector,
                        const ConversionContext& context) {
    const Version version{context.hardwareVersion};
    const bool am = context.tunerMode == TunerAM;

    // Order matters: phase reads slot 0 set here, and the residual reads slot 14 set just before
    // it.
    convertModulation(packet, vector, context);
    vector[SlotPhase] = phase(packet[3], vector[SlotModulation], version);
    vector[SlotPower] = stored(packet[4] / 32.0);
    // Word 38010 reads +5 Hz; level code 64 reads 5.
    vector[SlotPilotError] = stored(word(packet[5], packet[6]) * 0.5 - 19000.0);
    vector[SlotPilotLevel] = stored(packet[7] * 10.0 / 128.0);
    vector[SlotUnused] = 0.0f;
    // Shared with applyResetBytes, so slots 8..12 come out the same way after a reset.
    computeResetSlots(packet, vector, context);
    vector[SlotDeviation] =
        am ? amDeviation(packet[13], context.deviationHistory) : fmDeviation(packet[13], version);
    if (!am && version.atLeast(1.5))
        convertRds(packet, vector, version);

    const CalibrationTables& tables = context.tables;
    if (am)
        vector[SlotField] = tables.CampoAM[packet[14]];
    else if (version.atLeast(FirstSweepVersion))
        vector[SlotField] = tables.Campo17[packet[14]];
    else
        vector[SlotField] = tables.Campo[packet[14]];
    // Computed in every tuner mode, from the stored field rather than the raw byte.
    vector[SlotResidual] = stored(amResidual(packet[15], vector[SlotField], version));
}

void applyResetBytes(int kind, RawPacket& packet, MeasurementVector& vector,
                     const ConversionContext& context) {
    // Clears the caller's packet itself; zero noise and separation codes then read 0 dB, and
    // distortion reads its table's entry 0.
    switch (kind) {
    case 'D': packet[12] = 0; break;
    case 'R':
        packet[8] = 0;
        packet[9] = 0;
        break;
    case 'S':
        packet[10] = 0;
        packet[11] = 0;
        break;
    default: break;
    }
    computeResetSlots(packet, vector, context);
}

void fillTestPattern(std::int32_t& testCounter, std::int32_t tunerMode, MeasurementVector& vector) {
    // Slot 0 is the ramp and slot 12 depends on the mode; both are set below.
    static constexpr MeasurementVector setA{0,  -10, -20, 30, 4,  -5, 6,  24.6f, 40, 44,
                                            30, 32,  0,   14, 50, 15, 16, 2,     10};
    static constexpr MeasurementVector setB{0,  -20, -40, 15, 2,  2.5f, 3, 12.3f, 20, 22,
                                            15, 16,  0,   7,  25, 7.5f, 8, -100,  5};
    const std::int32_t c = testCounter;
    // Counts divisible by 50, 0 included, take the second set.
    const bool useSetA = c % 50 != 0;
    const bool am = tunerMode == TunerAM;

    vector = useSetA ? setA : setB;
    // Counts 0..99 give 90 %, 7000..7099 give 160 %.
    vector[SlotModulation] = static_cast<float>(c / 100 + 90);
    if (useSetA)
        vector[SlotDistortion] = am ? 0.99f : 0.33f;
    else
        vector[SlotDistortion] = am ? 0.5f : 0.17f;

    ++testCounter;
    if (testCounter / 100 > 70)
        testCounter = 0;
}

void placeAmData(std::span<const std::uint8_t, 7> data, RawPacket& packet) {
    // Source byte of each of b0..b14; -1 is a byte the AM frame has no value for.
    static constexpr std::array<int, 15> source{0, 0, 1, -1, 2, -1, -1, -1, 3, 3, -1, -1, 4, 6, 5};
    // b0 and b1 both take data[0], b8 and b9 data[3]; data[6] goes to b13 before data[5] to b14.
    for (std::size_t i = 0; i < source.size(); ++i)
        packet[i] = source[i] < 0 ? 0 : data[static_cast<std::size_t>(source[i])];
}
