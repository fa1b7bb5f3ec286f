// The tuning panel's live displays against the fake driver: the level bars
// and their markers and labels, the modulation values, the phase vector,
// its trail and digits, and demo mode. The handlers are called directly.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/level_bar.h"
#include "analyzer/main/tests/digit_reading.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/line_shape.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {

class TuningDisplays : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
        dir.write("virtual.dat", virtualDat({{5, {"RADIO UNO", "981"}}}));
        fake.setHardwareVersion(1.7f);
        start();
        ASSERT_TRUE(firstTuneDone());
        // The handlers run only when the test calls them.
        for (QTimer* t : {b().Timer2, b().Timer3, panels->form1().Timer1, panels->form1().Timer4})
            t->stop();
    }

    Form_B& b() { return panels->formB(); }

    // Left level, right level, phase; every other output 0.
    void levels(float left, float right, float phase = 0, float modulation = 0) {
        std::array<float, 16> o{};
        o[Declares::OutputModulation] = modulation;
        o[Declares::OutputAudioLeft] = left;
        o[Declares::OutputAudioRight] = right;
        o[Declares::OutputPhase] = phase;
        fake.setData(o);
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            b().Timer2_Timer();
    }

    // One letter a segment: c cyan, r red, g grey.
    static std::string pattern(const LevelBar& bar) {
        std::string text;
        for (int i = 0; i < bar.segmentCount(); ++i) {
            const QColor c = bar.segmentColor(i);
            text += c == QColor(0, 255, 255)   ? 'c'
                    : c == QColor(253, 23, 35) ? 'r'
                    : c == QColor(64, 64, 64)  ? 'g'
                                               : '?';
        }
        return text;
    }
    static std::string bar(int cyan, int red, int grey, int marker = -1) {
        std::string text = std::string(cyan, 'c') + std::string(red, 'r') + std::string(grey, 'g');
        if (marker >= 0)
            text[static_cast<std::size_t>(marker)] = 'r';
        return text;
    }

    std::string phaseDigits() {
        const QColor lit = b().LitColor;
        const bool one =
            b().Picture12->lineColor("Line120") == lit && b().Picture12->lineColor("Line121") == lit;
        return (one ? "1" : " ") + shownDigits(b(), u"RefrescoFase", 2, 3, lit);
    }

    FakeDriver fake;
};

// Each case resets the held peaks so that the marker follows only this level. The bar has 62
// segments, with two segments per whole dB and 0 dB at index 50. Segments 0 to 50 are cyan, those
// above them up to the level are red, and the marker is the segment just above the level.
TEST_F(TuningDisplays, BarsLightUpToTheLevelWithTheMarkerAboveIt) {
    struct Case {
        float db;
        std::string expected;
    };
    const Case cases[] = {
        {0.0f, bar(51, 1, 10)},     // index 50: the marker on 51
        {2.0f, bar(51, 5, 6)},      // index 54: 51 to 54 red, the marker on 55
        {5.0f, bar(51, 11, 0)},     // index 60: the marker on 61, the last
        {20.0f, bar(51, 11, 0)},    // above +5 dB the bar is pinned
        {-0.4f, bar(49, 0, 13, 49)} // -1 dB whole: index 48, marker 49
    };
    for (const Case& c : cases) {
        // Without this reset, the peak held from the previous case would push the marker higher.
        b().PeakLeft = b().PeakRight = 0;
        levels(c.db, c.db);
        ticks(1);
        EXPECT_EQ(pattern(*b().LineAudL), c.expected) << c.db;
        EXPECT_EQ(pattern(*b().LineAudR), c.expected) << c.db;
    }
}

// The left bar first goes to +5 dB, which puts its marker on segment 61. Then it drops to -40 dB,
// where only segment 0 stays lit. After that, each Timer3 tick lowers the marker by one segment,
// down to segment 1, and it goes no lower.
TEST_F(TuningDisplays, MarkersFallOneSegmentEveryTimer3TickToJustAboveTheLevel) {
    levels(5, 0);
    ticks(1);
    levels(-40, 0);
    ticks(1);
    EXPECT_EQ(pattern(*b().LineAudL), bar(1, 0, 61, 61));
    for (int marker = 60; marker >= 1; --marker) {
        b().Timer3_Timer();
        ticks(1);
        ASSERT_EQ(pattern(*b().LineAudL), bar(1, 0, 61, marker)) << marker;
    }
    // A further Timer3 tick at the floor leaves the marker on segment 1.
    b().Timer3_Timer();
    ticks(1);
    EXPECT_EQ(pattern(*b().LineAudL), bar(1, 0, 61, 1));
    // The right bar stood at index 50 all along; its marker never left 51.
    EXPECT_EQ(pattern(*b().LineAudR), bar(51, 1, 10));
}

// Each label updates on every sixth tick and shows the highest whole dB of that window. It is
// black at 0, and a value of 2 shows in red.
TEST_F(TuningDisplays, LabelsShowTheHighestLevelOfTheFiveTicksBeforeEverySixth) {
    levels(0, -7);
    ticks(6);
    EXPECT_EQ(b().PromL->text(), "0");
    EXPECT_EQ(b().PromL->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(b().PromR->text(), "-7");
    // A short peak inside the window is what the next label shows.
    levels(2, 12);
    ticks(1);
    levels(0, -7);
    ticks(4);
    EXPECT_EQ(b().PromL->text(), "0");
    ticks(1);
    EXPECT_EQ(b().PromL->text(), "2");
    EXPECT_EQ(b().PromL->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(b().PromR->text(), "12");
    // The labels fit right of the widened bars.
    EXPECT_GE(b().PromL->x(), b().SSPanel1->geometry().right());
    // The bar panel must be wide enough in pixels to hold the last segment's x position, converted
    // from twips at 15 per pixel, with 2 pixels to spare.
    EXPECT_GE(b().SSPanel1->width(), b().LineAudL->segmentX(61) / 15 + 2);
}

// The peak only rises, and it is capped at 160. The current value is truncated, so 87.9 becomes
// 87. A reading above the peak restarts the top panel's Timer1, and a reading below it does not.
TEST_F(TuningDisplays, ModulationIsKeptUpTo160AndARiseEnablesTheTopPanelsTimer) {
    StationRecord& station = Module1.station();
    // As after the top panel's first refresh following a tune.
    station.ModulationText = "5";
    station.ModulationPeak = 0;
    levels(0, 0, 0, 175.3f);
    ticks(1);
    EXPECT_EQ(station.ModulationNow, 160.0f);
    EXPECT_EQ(station.ModulationPeak, 160.0f);
    EXPECT_TRUE(panels->form1().Timer1->isActive());

    panels->form1().Timer1->stop();
    levels(0, 0, 0, 87.9f);
    ticks(1);
    EXPECT_EQ(station.ModulationNow, 87.0f);
    EXPECT_EQ(station.ModulationPeak, 160.0f);
    EXPECT_FALSE(panels->form1().Timer1->isActive());
}

// The vector starts at (1320, 1080) and is 840 twips long, at twice the phase angle. For example,
// 45 points straight up, 90 points left, and 67.5 lands at 1320 - 840·cos45 = 726. The line is
// pinned to 0 to 90, but the digits are not: 120 shows "120", -10 shows "  0", and 67.5 is
// truncated to 67.
TEST_F(TuningDisplays, VectorPointsAtThePhasePinnedTo0To90) {
    struct Case {
        float phase;
        QLine line;
        std::string digits;
    };
    const Case cases[] = {
        {45.0f, QLine(1320, 1080, 1320, 240), " 45"}, {120.0f, QLine(1320, 1080, 480, 1080), "120"},
        {0.0f, QLine(1320, 1080, 2160, 1080), "  0"}, {-10.0f, QLine(1320, 1080, 2160, 1080), "  0"},
        {67.5f, QLine(1320, 1080, 726, 486), " 67"},
    };
    for (const Case& c : cases) {
        // Clears the held maximum so that each case's digits show its own phase rather than an
        // earlier, larger one.
        b().HeldPhaseDigits = 0;
        levels(0, 0, c.phase);
        ticks(1);
        EXPECT_EQ(b().Line1->ends(), c.line) << c.phase;
        EXPECT_EQ(phaseDigits(), c.digits) << c.phase;
    }
    EXPECT_EQ(b().Line1->borderColor(), QColor(255, 0, 0));
}

// After 88 is shown, the following 50 ticks at 60 still show 88, and the 51st tick finally shows
// 60.
TEST_F(TuningDisplays, PhaseDigitsHoldAMaximumFor51Ticks) {
    levels(0, 0, 7.6f);
    ticks(1);
    EXPECT_EQ(phaseDigits(), "  7");
    levels(0, 0, 88);
    ticks(1);
    levels(0, 0, 60);
    for (int i = 1; i <= 50; ++i) {
        ticks(1);
        ASSERT_EQ(phaseDigits(), " 88") << i;
    }
    ticks(1);
    EXPECT_EQ(phaseDigits(), " 60");
}

TEST_F(TuningDisplays, TrailRedrawsEveryThirdTickFromThePhasesBefore) {
    const auto trail = [this](std::size_t k) { return b().TrailLines[k]->ends(); };
    levels(0, 0, 45);
    ticks(2);
    EXPECT_EQ(trail(0), QLine(1320, 1080, 2160, 1080));
    // The third tick redraws the trail, but it uses the phase sampled before 45 was set, so the
    // line stays at 0 (pointing right).
    ticks(1); // the trail takes the phases sampled before: still 0
    EXPECT_EQ(trail(0), QLine(1320, 1080, 2160, 1080));
    levels(0, 0, 90);
    ticks(3);
    EXPECT_EQ(trail(0), QLine(1320, 1080, 1320, 240));
    EXPECT_EQ(trail(1), QLine(1320, 1080, 2160, 1080));
    ticks(3);
    EXPECT_EQ(trail(0), QLine(1320, 1080, 480, 1080));
    EXPECT_EQ(trail(1), QLine(1320, 1080, 1320, 240));
    const QColor darker[] = {QColor(192, 0, 0), QColor(157, 6, 2), QColor(124, 4, 1), QColor(86, 3, 1),
                             QColor(64, 0, 0)};
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(b().TrailLines[k]->borderColor(), darker[k]);
}

// Seeding the panel's random source makes the demo sequence repeat the same way on every run. In
// demo mode every tick still reads the driver once, but each odd tick repeats the vector and bar
// of the tick before it.
TEST_F(TuningDisplays, DemoModeSkipsEverySecondTickAndMovesRandomly) {
    Module1.station().DemoFlag = "si";
    b().Rnd.seed(7);
    std::vector<QLine> vectors;
    std::vector<std::string> bars;
    for (int i = 0; i < 40; ++i) {
        const std::size_t before = fake.calls().size();
        b().Timer2_Timer();
        EXPECT_EQ(fake.calls().size(), before + 1); // every tick reads the driver
        vectors.push_back(b().Line1->ends());
        bars.push_back(pattern(*b().LineAudL));
        if (i % 2 == 1) {
            EXPECT_EQ(vectors[i], vectors[i - 1]) << i;
            EXPECT_EQ(bars[i], bars[i - 1]) << i;
        }
    }
    std::sort(vectors.begin(), vectors.end(), [](QLine a, QLine c) { return a.x2() < c.x2(); });
    // The vector must move by more than 100 twips horizontally, and the bar must show more than
    // three distinct patterns across the 40 ticks.
    EXPECT_GT(vectors.back().x2() - vectors.front().x2(), 100);
    std::sort(bars.begin(), bars.end());
    EXPECT_GT(std::unique(bars.begin(), bars.end()) - bars.begin(), 3);
    // The demo levels stay on the scale: 40 + 24 at most, halved with the held maximum.
    EXPECT_LE(b().MaxLevelLeft, 64);
}

// A fake hook runs a second tick during the first tick's QM_Data call. The count of driver reads
// must match a lone tick, which shows that the nested tick read nothing.
TEST_F(TuningDisplays, ATickInsideATicksDriverCallIsDropped) {
    const auto reads = [this] {
        const std::vector<std::string> calls = fake.calls();
        return std::count(calls.begin(), calls.end(), "QM_Data()");
    };
    fake.reset();
    b().Timer2_Timer();
    const auto alone = reads();
    fake.reset();
    fake.inside("QM_Data", 1, [this] { b().Timer2_Timer(); });
    b().Timer2_Timer();
    EXPECT_EQ(reads(), alone);
}

} // namespace
