// The rules of the top panel's readouts and the power meter, sample by
// sample.
#include "analyzer/main/readout_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace readouts;

// holdModulation returns true when the value to show changes, and last keeps what was shown. Index
// 0 is the peak's own tick.
TEST(HeldModulationRule, APeakHoldsTwoSecondsThenFallsByFiveEveryThirdTickDownToTheCurrentValue) {
    HeldModulation s;
    std::vector<float> shown;
    float last = -1;
    const auto feed = [&](float m) {
        if (holdModulation(s, m))
            last = s.HeldModulation;
        shown.push_back(last);
    };
    feed(80);
    for (int i = 0; i < 30; ++i)
        feed(70);

    // 80 on the peak's own tick and the 20 after it, 75 from the 21st,
    // 70 three ticks later, and never below 70.
    for (std::size_t i = 0; i <= 20; ++i)
        EXPECT_EQ(shown[i], 80.0f) << i;
    EXPECT_EQ(shown[21], 75.0f);
    EXPECT_EQ(shown[23], 75.0f);
    EXPECT_EQ(shown[24], 70.0f);
    EXPECT_EQ(shown.back(), 70.0f);
    // The held FM value is 0.75 of the held 70.
    EXPECT_FLOAT_EQ(s.HeldFMod, 52.5f);

    // A higher value is taken at once, and the hold count starts again from zero.
    feed(90);
    EXPECT_EQ(s.HeldModulation, 90.0f);
    EXPECT_EQ(s.HoldTicks, 0);
}

// push keeps the last 100 samples and returns their sum. A sum is bad once its size reaches 10000:
// 10000 and -10000 are bad, while 9900 and -9999.5 are not.
TEST(DeviationRule, TheSumOfTheLastHundredSamplesIsBadFromTenThousandEitherWay) {
    DeviationWindow w;
    double sum = 0;
    for (int i = 0; i < 99; ++i)
        sum = w.push(100);
    EXPECT_EQ(sum, 9900);
    EXPECT_FALSE(deviationBad(sum));
    sum = w.push(100);
    EXPECT_EQ(sum, 10000);
    EXPECT_TRUE(deviationBad(sum));
    // The oldest 100 leaves as the 0 comes.
    EXPECT_EQ(w.push(0), 9900);

    EXPECT_TRUE(deviationBad(-10000));
    EXPECT_FALSE(deviationBad(-9999.5));
}

// Fewer than four samples, a mean of 101, or a trailing 0 after the hundreds all leave "over"
// false. Only a mean of exactly 100 or -100 counts.
TEST(OverRule, ShowsOnlyWhileTheLastFourSamplesMeanExactlyPlusOrMinusAHundred) {
    struct Case {
        std::vector<float> samples;
        bool over;
    };
    const Case cases[] = {
        {{100, 100, 100, 100}, true},     {{-100, -100, -100, -100}, true}, {{100, 100, 100, 99}, false},
        {{100, 100, 100, 100, 0}, false}, {{100, 100, 100}, false},         {{101, 101, 101, 101}, false},
    };
    for (const Case& c : cases) {
        OverSamples s;
        bool over = false;
        for (float v : c.samples)
            over = s.push(v);
        EXPECT_EQ(over, c.over) << c.samples.size() << " samples ending " << c.samples.back();
    }
}

// Runs one whole cycle: ten samples, then the evaluating call.
std::optional<MultipathView> cycle(Multipath& s, float maximum, float field) {
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(multipathStep(s, i == 4 ? maximum : 0.0f, field));
    return multipathStep(s, 0.0f, field);
}

TEST(MultipathRule, SegmentsByTheCyclesLargestSample) {
    struct Case {
        float maximum;
        std::array<bool, 5> lit;
        bool goodBright;
        bool bad;
    };
    const Case cases[] = {
        {16, {true, true, false, false, false}, false, false},
        {15, {true, true, true, false, false}, true, false},
        {5.9f, {true, true, true, true, true}, true, false},
        {-27.5f, {true, false, false, false, false}, false, false},
        {28, {false, false, false, false, false}, false, true},
    };
    for (const Case& c : cases) {
        Multipath s;
        const auto view = cycle(s, c.maximum, 60);
        ASSERT_TRUE(view) << c.maximum;
        EXPECT_EQ(view->lit, c.lit) << c.maximum;
        EXPECT_EQ(view->goodBright, c.goodBright) << c.maximum;
        EXPECT_EQ(view->bad, c.bad) << c.maximum;
    }
}

TEST(MultipathRule, CyclesAfterTheFirstTakeElevenSamplesAndAnUnchangedMaximumDrawsNothing) {
    Multipath s;
    ASSERT_TRUE(cycle(s, 20, 60));
    // The first sample of the next cycle comes on the call after the evaluation.
    EXPECT_FALSE(multipathStep(s, 20, 60));
    EXPECT_FALSE(cycle(s, 0, 60)) << "maximum 20 again";
    EXPECT_FALSE(multipathStep(s, 3, 60));
    const auto view = cycle(s, 0, 60);
    ASSERT_TRUE(view);
    EXPECT_EQ(s.MultipathShown, 3);
}

TEST(MultipathRule, AWeakCarrierShowsBadUntilTheFieldReturnsThenTheLastCycleIsRedrawn) {
    Multipath s;
    ASSERT_TRUE(cycle(s, 16, 60));
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE(multipathStep(s, i == 2 ? 16.0f : 0.0f, 60));

    // A field of 44.9 shows bad at once with no segments lit. A still-weak 30 then returns no
    // view, and 45 is enough to redraw the last cycle's two segments.
    const auto bad = multipathStep(s, 0, 44.9f);
    ASSERT_TRUE(bad);
    EXPECT_TRUE(bad->bad);
    EXPECT_EQ(bad->lit, (std::array<bool, 5>{}));
    EXPECT_FALSE(bad->goodBright);
    EXPECT_FALSE(multipathStep(s, 0, 30));

    const auto back = multipathStep(s, 0, 45);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->bad);
    EXPECT_EQ(back->lit, (std::array<bool, 5>{true, true, false, false, false}));
}

TEST(BarMarkersRule, RiseAtOnceFallTwoACallAndRestartOnTheRetunesZero) {
    BarMarkers s;
    std::string text = "5";
    float peak = 40;
    // The markers jump up to 50, then drop by 2 to 48. For 47 they show max(47, 48 - 2) = 47. The
    // peak argument is left alone.
    EXPECT_EQ(moveMarkers(s, text, 50, peak), 50);
    EXPECT_EQ(moveMarkers(s, text, 10, peak), 48);
    EXPECT_EQ(moveMarkers(s, text, 47, peak), 47);
    EXPECT_EQ(peak, 40);

    text = "0";
    // The text "0" makes the markers take the value as it is, zero the peak, and set the text back
    // to "5".
    EXPECT_EQ(moveMarkers(s, text, 12, peak), 12);
    EXPECT_EQ(peak, 0);
    EXPECT_EQ(text, "5");
}

TEST(NeedleRule, StandsUpAtPowerTwentyFiveAndSinksBackToMinusTwentyFiveDegrees) {
    const Point pivot{1350, 2315};
    Needle s;
    // Power 25 stands the needle straight up from the pivot.
    EXPECT_EQ(moveNeedle(s, 25, pivot), (Point{1350, 2315 - NeedleLength}));

    const auto endAt = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return Point{static_cast<int>(std::lround(1350 + NeedleLength * std::sin(a))),
                     static_cast<int>(std::lround(2315 - NeedleLength * std::cos(a)))};
    };
    // At power 0 the needle sinks 0.75 degrees a call. After 42 calls it has passed 25 / 0.75 and
    // rests at -25 degrees.
    EXPECT_EQ(moveNeedle(s, 0, pivot), endAt(-0.75));
    EXPECT_EQ(moveNeedle(s, 0, pivot), endAt(-1.5));
    Point end;
    for (int i = 0; i < 40; ++i)
        end = moveNeedle(s, 0, pivot);
    EXPECT_EQ(end, endAt(-25));
    EXPECT_EQ(moveNeedle(s, 0, pivot), endAt(-25));

    // A higher power takes the needle up at once.
    EXPECT_EQ(moveNeedle(s, 15.9, pivot), endAt(-10));
}

TEST(PowerHoldRule, HoldsElevenTicksThenFallsATenthEveryThirdTickNeverBelowTheCurrentValue) {
    PowerHold s;
    // 25 is shown for the call that sets it and ten calls after. Then it falls by one every third
    // call, from 24 at index 10 to 23 at index 13, and stops at the current 10.
    EXPECT_EQ(holdPower(s, 25), 25);
    std::vector<int> shown;
    for (int i = 0; i < 60; ++i)
        shown.push_back(holdPower(s, 10));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(shown[static_cast<std::size_t>(i)], 25) << i;
    EXPECT_EQ(shown[10], 24);
    EXPECT_EQ(shown[12], 24);
    EXPECT_EQ(shown[13], 23);
    EXPECT_EQ(shown.back(), 10);

    PowerHold negative;
    negative.HeldPower = 1;
    for (int i = 0; i < 12; ++i)
        holdPower(negative, -3);
    // The fall stops at 0 and does not follow the current value of -3.
    EXPECT_EQ(negative.HeldPower, 0);
}

TEST(RoundHalfEvenRule, HalvesGoToTheEvenNeighbour) {
    // Halves go to the even neighbour, so 12.5 becomes 12, 13.5 becomes 14, and -0.5 becomes 0.
    // Other values round to the nearest whole number.
    const std::pair<double, int> cases[] = {{12.5, 12},  {13.5, 14}, {15, 15},
                                            {2.4999, 2}, {-0.5, 0},  {79.6875, 80}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(roundHalfEven(value), rounded) << value;
}

TEST(PeakDecayRule, TheHeldPeakFallsOneEveryFifthTick) {
    PeakDecay s;
    float peak = 90;
    // Every fifth call takes one off the peak: four calls leave 90, the fifth gives 89, and ten
    // more give 87.
    for (int i = 0; i < 4; ++i)
        decayPeak(s, peak);
    EXPECT_EQ(peak, 90);
    decayPeak(s, peak);
    EXPECT_EQ(peak, 89);
    for (int i = 0; i < 10; ++i)
        decayPeak(s, peak);
    EXPECT_EQ(peak, 87);
}

TEST(CaptureTriggerRule, WholePartsOfTheTestFramesPilotValues) {
    struct Case {
        float error;
        float level;
        bool fires;
    };
    // Only the whole parts count. 11583.4 and 11583.0 fire with a level of 18 or 18.9, while
    // 11582.9, 11584, the negative value and a level of 17.99 do not.
    const Case cases[] = {{11583.4f, 18.9f, true},   {11583.0f, 18.0f, true},  {11582.9f, 18.9f, false},
                          {11583.4f, 17.99f, false}, {11584.0f, 18.0f, false}, {-11583.4f, 18.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(captureTriggered(c.error, c.level), c.fires) << c.error << " " << c.level;
}

} // namespace
