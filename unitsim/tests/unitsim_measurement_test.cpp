// The unit's bytes read through the far end's conversion rules, with the
// calibration the unit assumes (field and level: 0.5 dBuV per code).
#include "unitsim/band_levels.h"
#include "unitsim/measurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace unitsim {
namespace {

// The byte is scaled to 0..167 and narrowed to float. It is then rounded to the nearest 0.5 by
// adding 0.25, doubling and truncating. For b = 128: 83.83 → trunc(168.15) = 168 → 84.
double fmModulation(int b) {
    const float x = static_cast<float>(b * 167.0 / 255.0);
    return std::trunc((x + 0.25) * 2) * 0.5;
}
// Half-dB steps up from -64, so b = 108 reads -10 dB.
double audioDb(int b) {
    return b * 0.5 - 64;
}
// The rule for hardware above 1.6.
double phaseDegrees(int b, double modulation) {
    // Below 25 % modulation, or at codes up to 5, the far end shows no phase. Above 240 the
    // reading pins at 180, and b = 230 reads 165 degrees.
    if (modulation <= 25 || b <= 5)
        return 0;
    if (b <= 50)
        return b * 0.555 - 1.75;
    if (b <= 100)
        return b * 0.64 - 6;
    if (b <= 150)
        return b * 0.68 - 10;
    if (b <= 200)
        return b * 0.86 - 37;
    return b <= 240 ? b - 65 : 180;
}
// The two bytes count half hertz, so 38000 reads as 0 Hz pilot error.
double pilotErrorHz(int hi, int lo) {
    return (hi * 256 + lo) * 0.5 - 19000;
}
double fieldDbuv(int code) {
    return code / 2.0;
}
// Code 152 is full modulation: it reads 100 %.
double amPercent(int b) {
    return b * 100.0 / 152;
}

struct Range {
    double low, high;
};

// Lowest and highest of a reading over many packets.
template <typename Packet, typename Reading> Range over(int count, Packet makePacket, Reading reading) {
    // Starts inverted so the first reading sets both ends. With count 0, low stays above high.
    Range r{1e9, -1e9};
    for (int i = 0; i < count; ++i) {
        const double v = reading(makePacket());
        r.low = std::min(r.low, v);
        r.high = std::max(r.high, v);
    }
    return r;
}

class UnitsimFmReadings : public ::testing::Test {
protected:
    // Draws 300 packets from the shared rng, each with a default Recovery that is never advanced.
    Range fm(const Conditions& c, double (*reading)(const FmPacket&)) {
        return over(
            300, [&] { return fmPacket(c, Recovery{}, rng); }, reading);
    }
    // Seeded so the ranges come out the same on every run. It is shared, so each call in a test
    // draws on from where the last one stopped.
    std::mt19937 rng{7};
};

TEST_F(UnitsimFmReadings, NormalStationIsPlausible) {
    const Conditions normal;
    const Range modulation = fm(normal, [](const FmPacket& p) { return fmModulation(p[0]); });
    EXPECT_GE(modulation.low, 80);
    EXPECT_LE(modulation.high, 95);
    const Range left = fm(normal, [](const FmPacket& p) { return audioDb(p[1]); });
    const Range right = fm(normal, [](const FmPacket& p) { return audioDb(p[2]); });
    for (const Range& audio : {left, right}) {
        EXPECT_GE(audio.low, -12);
        EXPECT_LE(audio.high, -8);
        EXPECT_LT(audio.low, audio.high) << "audio never varies";
    }
    const Range phase = fm(normal, [](const FmPacket& p) { return phaseDegrees(p[3], fmModulation(p[0])); });
    EXPECT_LT(phase.high, 10);
    const Range pilot = fm(normal, [](const FmPacket& p) { return pilotErrorHz(p[5], p[6]); });
    EXPECT_GE(pilot.low, -3);
    EXPECT_LE(pilot.high, 3);
    const Range field = fm(normal, [](const FmPacket& p) { return fieldDbuv(p[14]); });
    EXPECT_GE(field.low, 60);
    EXPECT_LE(field.high, 70);
    // Noise about -50 dB, separation about 50 dB and never in the filtered range above 92 dB.
    const Range noise = fm(normal, [](const FmPacket& p) { return -0.5 * p[8]; });
    EXPECT_GE(noise.low, -52);
    EXPECT_LE(noise.high, -48);
    const Range separation = fm(normal, [](const FmPacket& p) { return 0.5 * p[10]; });
    EXPECT_GE(separation.low, 45);
    EXPECT_LE(separation.high, 55);
    const Range deviation = fm(normal, [](const FmPacket& p) { return (p[13] - 127) * 0.64; });
    EXPECT_LE(std::max(-deviation.low, deviation.high), 5);
    // Bytes 16 and 17 form a count in hertz, and 57000 reads as no error.
    const Range rdsError = fm(normal, [](const FmPacket& p) { return (p[16] * 256.0 + p[17]) - 57000; });
    EXPECT_LE(std::max(-rdsError.low, rdsError.high), 5);
    // An RDS level of 0.5 or less would read as no RDS.
    const Range rdsLevel = fm(normal, [](const FmPacket& p) { return p[18] * 10.0 / 256; });
    // This needs p[18] to be at least 13, since 13 × 10 / 256 ≈ 0.51.
    EXPECT_GT(rdsLevel.low, 0.5);
}

TEST_F(UnitsimFmReadings, EachConditionDrivesItsAlarm) {
    Conditions over;
    over.overmodulation = true;
    // This holds only if every modulation byte is 168 or more: 168 × 167 / 255 = 110.02, which
    // rounds to 110.0.
    EXPECT_GE(fm(over, [](const FmPacket& p) { return fmModulation(p[0]); }).low, 110);

    Conditions weak;
    weak.weakCarrier = true;
    EXPECT_LE(fm(weak, [](const FmPacket& p) { return fieldDbuv(p[14]); }).high, 30);

    Conditions silent;
    silent.silence = true;
    EXPECT_LT(fm(silent, [](const FmPacket& p) { return std::max(audioDb(p[1]), audioDb(p[2])); }).high, -30);

    Conditions inverted;
    inverted.phaseInversion = true;
    // Under the piecewise rule, codes up to 200 stay below 135 and codes 201..240 read b - 65. So
    // only codes from 221 up clear 155. The linear rule below needs the same codes: 221 × 180 /
    // 256 ≈ 155.4.
    EXPECT_GT(fm(inverted, [](const FmPacket& p) { return phaseDegrees(p[3], fmModulation(p[0])); }).low,
              155);
    // The linear rule of older hardware reads it above 155 degrees too.
    EXPECT_GT(fm(inverted, [](const FmPacket& p) { return p[3] * 180.0 / 256; }).low, 155);
}

// Uses its own rng, seeded 3, and the same 300-packet spread as the FM fixture.
TEST(UnitsimAmReadings, ModulationFieldAndConditions) {
    std::mt19937 rng{3};
    auto am = [&rng](const Conditions& c, double (*reading)(const AmPacket&)) {
        return over(
            300, [&] { return amPacket(c, Recovery{}, rng); }, reading);
    };
    const Conditions normal;
    const Range modulation = am(normal, [](const AmPacket& p) { return amPercent(p[0]); });
    EXPECT_GE(modulation.low, 79.5);
    EXPECT_LE(modulation.high, 95.5);
    const Range negative = am(normal, [](const AmPacket& p) { return amPercent(p[1]); });
    EXPECT_GE(negative.low, 75);
    EXPECT_LE(negative.high, 85);
    const Range field = am(normal, [](const AmPacket& p) { return fieldDbuv(p[5]); });
    EXPECT_GE(field.low, 60);
    EXPECT_LE(field.high, 70);
    // The far end reads 128 minus the mean code: near no deviation.
    const Range deviation = am(normal, [](const AmPacket& p) { return 128.0 - p[6]; });
    EXPECT_LE(std::max(-deviation.low, deviation.high), 2);

    Conditions over;
    over.overmodulation = true;
    // At or above any over-modulation threshold the far end may set (90..100 %).
    EXPECT_GE(am(over, [](const AmPacket& p) { return amPercent(p[0]); }).low, 100);
    Conditions silent;
    silent.silence = true;
    // Under 5 % means both bytes are at most 7, since 8 × 100 / 152 ≈ 5.3.
    EXPECT_LT(am(silent, [](const AmPacket& p) { return amPercent(std::max(p[0], p[1])); }).high, 5);
    Conditions weak;
    weak.weakCarrier = true;
    EXPECT_LE(am(weak, [](const AmPacket& p) { return fieldDbuv(p[5]); }).high, 30);
}

// 'R' is taken as a restart and 'L' is not. Right after it, bytes 8 and 9 read 0 while separation
// and distortion keep their values. Byte 8 then climbs back over RecoveryFrames advances: between
// 40 and 60 halfway through, and 98 or more once past the end.
TEST(UnitsimRecovery, ResetKindsStartFromZeroAndRebuild) {
    std::mt19937 rng{1};
    Recovery r;
    EXPECT_TRUE(r.restart('R'));
    EXPECT_FALSE(r.restart('L'));
    FmPacket p = fmPacket({}, r, rng);
    EXPECT_EQ(p[8], 0);
    EXPECT_EQ(p[9], 0);
    EXPECT_GT(p[10], 90) << "separation was not reset";
    EXPECT_GT(p[12], 0) << "distortion was not reset";
    for (int i = 0; i < Recovery::RecoveryFrames / 2; ++i)
        r.advance();
    p = fmPacket({}, r, rng);
    EXPECT_GT(p[8], 40);
    EXPECT_LT(p[8], 60);
    for (int i = 0; i < Recovery::RecoveryFrames; ++i)
        r.advance();
    EXPECT_GE(fmPacket({}, r, rng)[8], 98);

    // 'S' then 'D' zero bytes 10 to 12 and AM byte 4 but leave byte 8 alone.
    Recovery s;
    s.restart('S');
    s.restart('D');
    p = fmPacket({}, s, rng);
    EXPECT_EQ(p[10], 0);
    EXPECT_EQ(p[11], 0);
    EXPECT_EQ(p[12], 0);
    EXPECT_GT(p[8], 90);
    EXPECT_EQ(amPacket({}, s, rng)[4], 0);
}

// Each step unit is 25 kHz, plus the start point: (108000 - 87500) / 25 + 1 = 821, and with step
// 4, 20500 / 100 + 1 = 206. A start at or past the end gives one point. 0..50000 would need 2001
// points and is held to MaxSweepPoints.
TEST(UnitsimSweep, PointsFollowTheRangeAndStep) {
    struct Case {
        std::uint32_t start, end, step, points;
    };
    const Case cases[] = {
        {87500, 108000, 1, 821}, {87500, 108000, 4, 206}, {98500, 98525, 1, 2},
        {98500, 98500, 1, 1},    {98500, 98000, 1, 1},    {0, 50000, 1, MaxSweepPoints},
    };
    for (const auto& c : cases)
        EXPECT_EQ((Sweep{c.start, c.end, c.step, 6}.points()), c.points)
            << c.start << ".." << c.end << "/" << c.step;
}

// The delay code is the dwell per point in tenths of a millisecond: 821 × 0.6 = 492.6, which comes
// to 493. With step 40 there are 21 points × 6 ms = 126. Two points × 0.5 ms make 1 ms, which is
// under the 10 ms floor.
TEST(UnitsimSweep, DwellComesFromTheDelayCode) {
    EXPECT_EQ(sweepMillis({87500, 108000, 1, 6}), 493u); // 821 points x 0.6 ms
    EXPECT_EQ(sweepMillis({87500, 108000, 40, 60}), 126u);
    EXPECT_EQ(sweepMillis({98500, 98525, 1, 5}), 10u) << "short sweeps are held to the floor";
}

TEST(UnitsimSweep, LevelsPeakAtStationsAndReverseWhenDescending) {
    std::mt19937 rng{5};
    const Station tuned{98500, 65};
    // 97500..99500 in 25 kHz steps is 81 points. Index 40 is 97500 + 40 × 25 = 98500, where the
    // tuned station sits.
    const Sweep sweep{97500, 99500, 1, 6};
    const Bytes up = sweepLevels(sweep, Band::Fm, tuned, false, rng);
    ASSERT_EQ(up.size(), 81u);
    const auto peak = std::max_element(up.begin(), up.end()) - up.begin();
    EXPECT_NEAR(peak, 40, 1) << "the tuned station sits at 98500 kHz";
    EXPECT_NEAR(fieldDbuv(up[40]), 65, 1.5);
    EXPECT_NEAR(fieldDbuv(up[0]), 12, 1.5) << "1 MHz away only the noise floor is left";
    EXPECT_TRUE(std::find(up.begin(), up.end(), 0xFF) == up.end());

    // Descending reverses the order, so 97500 kHz lands at index 80. The peak in the middle stays
    // at 40.
    const Bytes down = sweepLevels(sweep, Band::Fm, tuned, true, rng);
    ASSERT_EQ(down.size(), up.size());
    const auto downPeak = std::max_element(down.begin(), down.end()) - down.begin();
    EXPECT_NEAR(downPeak, 40, 1);
    EXPECT_NEAR(fieldDbuv(down[80]), 12, 1.5);

    // A fixed station of the band shows without being tuned.
    const Bytes around = sweepLevels({95100, 95300, 1, 6}, Band::Fm, tuned, false, rng);
    // Index 4 of 95100..95300 is 95200 kHz.
    EXPECT_NEAR(fieldDbuv(around[4]), 70, 1.5);
}

// Each of the eight points is three bytes: the frequency as a 16-bit value, then a level read as b
// × 0.5 - 64 dB and cut to tenths. That level must stay within ±2 dB.
TEST(UnitsimFrequencyResponse, EightPointsNearlyFlat) {
    const Bytes r = frequencyResponse();
    ASSERT_EQ(r.size(), 24u);
    const int hz[] = {50, 100, 400, 1000, 3000, 7500, 10000, 15000};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r[3 * i] * 256 + r[3 * i + 1], hz[i]);
        const double tenths = std::trunc((r[3 * i + 2] * 0.5 - 64) * 10);
        EXPECT_LE(std::abs(tenths), 20) << hz[i] << " Hz";
    }
    // 128 × 0.5 - 64 = 0.
    EXPECT_EQ(r[3 * 3 + 2], 128) << "1 kHz is the 0 dB reference";
}

} // namespace
} // namespace unitsim
