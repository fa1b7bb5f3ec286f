// The dialog's conversions between edits, kHz and gauges.
#include "testtool/dialog_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qm40test;

// Mode numbers passed as the int mode argument: 0 reads and clamps within the FM band in kHz, 1
// within the AM band, as the limits in the cases below show.
constexpr int FM = 0;
constexpr int AM = 1;

TEST(SweepEdits, StepIsTheNearestMultipleOf25Within25To500) {
    // Pairs of edit value and expected step: 37 lies 12 from 25 and 13 from 50, so gives 25, while
    // 38 tips to 50 and 62 gives 50; -100 and 1000 are clamped to 25 and 500.
    const std::pair<int, int> cases[] = {{0, 25},    {37, 25},    {38, 50},   {499, 500},
                                         {-100, 25}, {1000, 500}, {100, 100}, {62, 50}};
    for (auto [edit, step] : cases)
        EXPECT_EQ(sweepStep(edit), step) << edit;
}

TEST(SweepEdits, DelayIsClampedTo0To254) {
    EXPECT_EQ(sweepDelay(300), 254);
    EXPECT_EQ(sweepDelay(-5), 0);
    EXPECT_EQ(sweepDelay(60), 60);
}

TEST(SweepEdits, StartAndEndOutsideTheBandAreReplacedAndAnEndBelowTheStartRaised) {
    // A start of 108.2 counts as replaced and becomes 87.5, while an end of exactly 108.5 stays.
    SweepRange r = sweepRange(108.2f, 108.5f);
    EXPECT_TRUE(r.startReplaced);
    EXPECT_FLOAT_EQ(r.start, 87.5f);
    EXPECT_FALSE(r.endReplaced);

    // An end of 90 below a start of 95 is raised, here to 96, and sweepKHz turns 96.0 MHz into
    // 96000 kHz.
    r = sweepRange(95.0f, 90.0f);
    EXPECT_FALSE(r.startReplaced);
    EXPECT_TRUE(r.endRaised);
    EXPECT_EQ(fixedText(r.end, 6), "96.000000");
    EXPECT_EQ(sweepKHz(r.end), 96000u);

    r = sweepRange(80.0f, 120.0f);
    EXPECT_TRUE(r.startReplaced);
    EXPECT_TRUE(r.endReplaced);
    EXPECT_FLOAT_EQ(r.end, 108.5f);
}

TEST(FrequencyEdit, EveryFmStepComesBackExact) {
    // All 841 FM steps, each printed, read back and clamped; ASSERT stops at the first that does
    // not round-trip.
    for (std::uint32_t kHz = 87500; kHz <= 108500; kHz += 25) {
        const std::string text = frequencyText(kHz, FM);
        ASSERT_EQ(frequencyOfText(text, FM), kHz) << text;
        ASSERT_EQ(showableFrequency(kHz, FM), kHz);
    }
    EXPECT_EQ(frequencyText(102300, FM), "102.300");
    EXPECT_EQ(frequencyText(710, AM), "710.000");
}

TEST(FrequencyEdit, ShownFrequenciesAreClampedAndRoundedDown) {
    struct Case {
        std::uint32_t kHz;
        int mode;
        std::uint32_t shown;
    };
    // Each case is tuned kHz, mode and the kHz shown: 98137 rounds down to the FM step 98125, and
    // AM 715 to 710. 529 is raised to 530 and 1720 lowered to 1710.
    const Case cases[] = {
        {87475, FM, 87500},
        {108525, FM, 108500},
        {98137, FM, 98125},
        {1720, AM, 1710},
        {529, AM, 530},
        {715, AM, 710},
        {0u - 25u, FM, 108500}, // stepped below zero: unsigned, so
                                // the upper limit
        {102300, AM, 1710},
    };
    for (const Case& c : cases)
        EXPECT_EQ(showableFrequency(c.kHz, c.mode), c.shown) << c.kHz;
}

TEST(FrequencyEdit, ReadingChecksNoRangeAndTakesTheLeadingNumber) {
    EXPECT_EQ(frequencyOfText("50", FM), 50000u);
    // In AM the number is already kHz and its fraction is dropped; in FM "50" is taken as MHz and
    // becomes 50000 though it lies outside the band.
    EXPECT_EQ(frequencyOfText("102.300", AM), 102u);
    EXPECT_EQ(frequencyOfText("  98.1 MHz", FM), 98100u);
    EXPECT_EQ(frequencyOfText("abc", FM), 0u);
    // Only the first 15 characters count.
    EXPECT_EQ(frequencyOfText("000000000000001234", AM), 1u);
    // -0.0001 MHz is -0.1 kHz, which comes out as 0, unlike the out-of-reach -5 in the next test.
    EXPECT_EQ(frequencyOfText("-0.0001", FM), 0u);
}

TEST(FrequencyEdit, ANumberOutOfReachIsNotWrappedRoundOntoAStation) {
    constexpr std::uint32_t OutOfReach = 0xFFFFFFFFu;
    // Wrapped round, the first two would tune about 99.8 and 87.3 MHz.
    for (const char* text : {"4295067.296", "-4294880", "1e30", "inf", "nan", "-5"})
        EXPECT_EQ(frequencyOfText(text, FM), OutOfReach) << text;
    // 2^32 is one past the largest uint32, so it is out of reach, while 4294967040 just below it
    // reads back unchanged.
    EXPECT_EQ(frequencyOfText("4294967296", AM), OutOfReach);
    EXPECT_EQ(frequencyOfText("4294967040", AM), 4294967040u);
}

TEST(FrequencySpin, RightArrowAddsTheStepLeftArrowTakesItOff) {
    // Direction -1 adds 25 and 1 subtracts it. At 87500 the result 87475 is clamped back to 87500.
    EXPECT_EQ(showableFrequency(spunFrequency(102300, -1, FM), FM), 102325u);
    EXPECT_EQ(showableFrequency(spunFrequency(102300, 1, FM), FM), 102275u);
    EXPECT_EQ(showableFrequency(spunFrequency(87500, 1, FM), FM), 87500u);
    EXPECT_EQ(showableFrequency(spunFrequency(700, 0, AM), AM), 710u);
    // After "AM" the tuned frequency still holds 102,300 kHz.
    EXPECT_EQ(frequencyText(showableFrequency(spunFrequency(102300, -1, AM), AM), AM), "1710.000");
}

// Loop mode as the dialog runs it: the edit's text, the next frequency, shown again.
std::vector<std::string> loopSteps(std::string text, int mode, int steps) {
    std::vector<std::string> shown;
    for (int i = 0; i < steps; ++i) {
        // Each round feeds the previous shown text back in, so any rounding in one step carries
        // into the next.
        text = frequencyText(showableFrequency(loopFrequency(text, mode), mode), mode);
        shown.push_back(text);
    }
    return shown;
}

TEST(LoopMode, StepsInSinglePrecisionAndWrapsAtTheBandsEnd) {
    EXPECT_EQ(loopSteps("102.300", FM, 3), (std::vector<std::string>{"102.700", "103.100", "103.500"}));
    // From 108.3 the FM step of 400 kHz passes 108.5, so the frequency wraps to 87.5. AM wraps the
    // same way from 1710 to 530.
    EXPECT_EQ(loopSteps("108.300", FM, 1), (std::vector<std::string>{"87.500"}));
    EXPECT_EQ(loopSteps("700.000", AM, 3), (std::vector<std::string>{"710.000", "720.000", "730.000"}));
    EXPECT_EQ(loopSteps("1710.000", AM, 1), (std::vector<std::string>{"530.000"}));
}

TEST(LoopMode, ADoubleProductWouldLoseAStep) {
    // Why the product stays in single precision: in double, 103.1 MHz reads
    // 103,099.99 kHz and rounds down to 103.075.
    const double v = static_cast<double>(102.7f + 0.4f);
    EXPECT_EQ(showableFrequency(static_cast<std::uint32_t>(v * 1000.0), FM), 103075u);
    EXPECT_EQ(loopFrequency("102.700", FM), 103100u);
}

TEST(HardwareId, VersionIsSplitAfterRoundingToHundredths) {
    // 1.79f is stored a little under 1.79, yet it gives patch 9 because the value is rounded to
    // 179 hundredths before being split.
    const std::pair<float, std::string> cases[] = {{1.8f, "1.8.0"}, {2.01f, "2.0.1"}, {1.7f, "1.7.0"},
                                                   {1.0f, "1.0.0"}, {1.79f, "1.7.9"}, {0.0f, "0.0.0"}};
    for (const auto& [v, text] : cases) {
        const VersionParts p = versionParts(v);
        EXPECT_EQ(std::to_string(p.major) + "." + std::to_string(p.minor) + "." + std::to_string(p.patch),
                  text);
    }
}

TEST(AudioGauge, SpansMinus8ToPlus2Db) {
    // -7.9 dB already shows 10 while exactly -8 shows 0; 2.5 dB is capped at 100.
    EXPECT_EQ(audioGaugeValue(-7.9f), 10);
    EXPECT_EQ(audioGaugeValue(-8.0f), 0);
    EXPECT_EQ(audioGaugeValue(2.5f), 100);
    EXPECT_EQ(audioGaugeValue(0.0f), 80);
}

TEST(SpectrumWindow, EightyOnePointsAroundTheTunedFrequency) {
    SpectrumWindow w = spectrumWindow(102300);
    // 102300 kHz is point (102300 - 87500) / 25 = 592 of the buffer, so the window runs from 552
    // to 632.
    EXPECT_EQ(w.first, 552);
    EXPECT_EQ(w.last - w.first, 80);
    EXPECT_EQ(w.first + 40, (102300 - 87500) / 25);
    // Below 88.5 MHz the window starts before the buffer.
    w = spectrumWindow(87500);
    EXPECT_EQ(w.first, -40);
    EXPECT_EQ(w.last, 40);
}

TEST(Texts, NumbersUseAPointAndPadOnTheLeft) {
    EXPECT_EQ(fixedText(65.0, 1, 3), "65.0");
    EXPECT_EQ(fixedText(5.0, 1, 5), "  5.0");
    EXPECT_EQ(leadingNumber("-7.5x"), -7.5);
    EXPECT_EQ(leadingInteger(" +42 "), 42);
    // With no leading digits, the result is 0.
    EXPECT_EQ(leadingInteger("Edit4"), 0);
}

} // namespace
