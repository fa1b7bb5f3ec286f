// The hour's statistics on a stepping clock: sums, silences, inversions, peaks, the hour's files, alarms.
#include "driver/hour_statistics.h"

#include "driver/data_files.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "platform/testing/fake_pump.h"
#include "platform/testing/temp_dir.h"
#include "platform/windows.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// A tick counter and a wall clock that move together unless a test steps the
// wall clock alone. The wall clock is read as local time without time zone.
class SteppingClock final : public platform::Clock {
public:
    // At 10:00:00 on 3 March 2024, on a whole second of the tick counter too.
    SteppingClock() {
        moveTo(3, 10, 0, 0);
        tick_ = 7'000'000;
        platform::setClock(this);
    }
    ~SteppingClock() override { platform::setClock(nullptr); }

    std::uint32_t tickMs() override { return tick_; }
    platform::LocalTime localNow() override {
        const std::time_t seconds = wallMs_ / 1000;
        std::tm tm{};
        gmtime_r(&seconds, &tm);
        return {tm.tm_year + 1900,
                tm.tm_mon + 1,
                tm.tm_mday,
                tm.tm_hour,
                tm.tm_min,
                tm.tm_sec,
                static_cast<int>(wallMs_ % 1000 / 10)};
    }

    void advance(std::uint32_t ms) {
        tick_ += ms;
        wallMs_ += ms;
    }
    // To a time of March 2024. Forward, both clocks move on by the span; to
    // the same time or back, it is a step of the wall clock while one second
    // passes on the tick counter.
    void moveTo(int day, int hour, int minute, int second) {
        std::tm tm{};
        tm.tm_year = 2024 - 1900;
        tm.tm_mon = 2;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        const std::int64_t target = static_cast<std::int64_t>(timegm(&tm)) * 1000;
        tick_ += target > wallMs_ ? static_cast<std::uint32_t>(target - wallMs_) : 1000;
        wallMs_ = target;
    }
    void stepWall(std::int64_t ms) { wallMs_ += ms; }

private:
    std::uint32_t tick_ = 7'000'000;
    std::int64_t wallMs_ = 0;
};

struct Recorder : platform::Window {
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM w, platform::LPARAM l) override {
        if (msg == platform::RegisterWindowMessage("Beltower"))
            alarms.emplace_back(static_cast<std::int32_t>(w), static_cast<std::int32_t>(l));
        return 0;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> alarms;
};

using Alarms = std::vector<std::pair<std::int32_t, std::int32_t>>;

// A prompt sink that runs a handler while the box is up, as a modal loop would.
class PromptHook final : public platform::PromptSink {
public:
    PromptHook() { platform::setPromptSink(this); }
    ~PromptHook() override { platform::setPromptSink(nullptr); }
    int ask(const platform::Prompt& prompt) override {
        seen.push_back(prompt);
        if (auto hook = std::exchange(whileShown, nullptr))
            hook();
        return prompt.defaultAnswer;
    }
    std::function<void()> whileShown;
    std::vector<platform::Prompt> seen;
};

constexpr float Silent = -35.0f;

class HourStatisticsTest : public ::testing::Test {
protected:
    HourStatisticsTest() {
        state.dataDir = dir.path() + "/";
        state.currentFrequency = 98100;
        // Well past the first 30 s after load, in which no inversion counts.
        clock.advance(60000);
    }

    void sample() { statisticsStep(state); }
    void sampleAfter(std::uint32_t ms) {
        clock.advance(ms);
        sample();
    }
    void sampleAt(int day, int hour, int minute, int second) {
        clock.moveTo(day, hour, minute, second);
        sample();
    }
    // Another state loaded now, writing into the test's folder.
    DriverState freshState() {
        DriverState fresh;
        fresh.dataDir = state.dataDir;
        return fresh;
    }
    void audio(float left, float right) {
        state.measurementVector[SlotAudioLeft] = left;
        state.measurementVector[SlotAudioRight] = right;
    }
    Alarms alarms() {
        while (!pump.queue.empty())
            pump.processPending();
        return window.alarms;
    }
    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        const std::string text = dir.read("20240303.log") + dir.read("20240304.log");
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }

    SteppingClock clock; // before the state, whose inversion mark starts at its load time
    platform::testing::FakePump pump;
    platform::testing::TempDir dir;
    PromptHook prompts;
    Recorder window;
    DriverState state;
};

} // namespace

TEST_F(HourStatisticsTest, SumsAndMaximaOfTheHour) {
    state.measurementVector = {90, -10, -12, 20, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60};
    sample();
    state.measurementVector = {80, -14, -16, 30, 3};
    sampleAfter(100);
    const HourStatistics& s = state.hourStatistics;
    EXPECT_EQ(std::vector<float>(s.begin(), s.begin() + HourSilences),
              (std::vector<float>{2, 90, -24, -28, 50, 5, 3, 0}));
}

TEST_F(HourStatisticsTest, AmCountsOverModulationAndKeepsTheHighestNegativeModulation) {
    state.tunerModeCopy = 1;
    state.umbralDeSobreModulacion = 95;
    struct Sample {
        float modulation, left, negative;
    };
    // Counted: left 96 (threshold 95); left 90 with modulation 112. Not counted: left 90 with 100.
    for (const Sample& c :
         {Sample{100, 96, 40}, Sample{112, 90, 70}, Sample{100, 90, 50}, Sample{109.9f, 94.9f, 60}}) {
        state.measurementVector[SlotModulation] = c.modulation;
        state.measurementVector[SlotAudioLeft] = c.left;
        state.measurementVector[SlotAudioRight] = c.negative;
        sampleAfter(100);
    }
    EXPECT_EQ(state.hourStatistics[HourOverModulated], 2);
    EXPECT_EQ(state.hourStatistics[HourRightSum], 70);
    EXPECT_EQ(state.hourStatistics[HourSilences], 0);
}

TEST_F(HourStatisticsTest, SilenceCountsWhenTheAudioReturnsAfterMoreThanThreeSeconds) {
    struct Case {
        float left, right;
        std::uint32_t lastsMs;
        float counted;
    };
    for (const Case& c :
         {Case{Silent, Silent, 4000, 1}, Case{Silent, Silent, 3000, 0}, Case{Silent, Silent, 3999, 0},
          Case{Silent, -20, 10000, 0}, Case{-20, Silent, 10000, 0}}) {
        state.hourStatistics[HourSilences] = 0;
        audio(c.left, c.right);
        sampleAfter(1000);
        sampleAfter(c.lastsMs / 2);
        audio(-10, -10);
        sampleAfter(c.lastsMs - c.lastsMs / 2);
        EXPECT_EQ(state.hourStatistics[HourSilences], c.counted)
            << c.left << "/" << c.right << " for " << c.lastsMs << " ms";
    }
}

// Spans are differences of whole-second stamps of the tick counter: what
// crosses four second marks lasted four seconds, whatever the milliseconds.
TEST_F(HourStatisticsTest, SpansCountTheSecondMarksTheyCross) {
    state.pCheck_Silence = 1;
    state.maxSilenceTime = 3;
    // 10:00:00.900 to 10:00:04.100: a silence of 4 s by the stamps, counted.
    clock.advance(900);
    audio(Silent, Silent);
    sample();
    sampleAfter(3000);
    EXPECT_EQ(alarms(), Alarms{});
    audio(-10, -10);
    sampleAfter(200);
    EXPECT_EQ(state.hourStatistics[HourSilences], 1);

    // The alarm fires at the first sample past the limit's second mark, not a second later.
    audio(Silent, Silent);
    sampleAfter(700);  // x.800
    sampleAfter(3300); // (x + 4).100
    EXPECT_EQ(alarms(), (Alarms{{2, 4}}));

    // Inversions at 12:00:00.900 and 12:00:31.100 both count.
    audio(-10, -10);
    state.hourStatistics[HourInversions] = 0;
    state.measurementVector[SlotPhase] = 160;
    sampleAfter(60800); // y.900
    sampleAfter(30200); // (y + 31).100
    EXPECT_EQ(state.hourStatistics[HourInversions], 2);
}

// Spans run on the tick counter: a wall clock set back or forward while the
// audio is silent neither fakes a long silence nor raises the alarm.
TEST_F(HourStatisticsTest, WallClockStepMakesNoSilence) {
    state.pCheck_Silence = 1;
    state.maxSilenceTime = 30;
    for (std::int64_t step : {-3600'000LL, 3600'000LL, -86400'000LL}) {
        audio(Silent, Silent);
        sampleAfter(1000);
        clock.stepWall(step);
        sampleAfter(1000);
        audio(-10, -10);
        sampleAfter(1000);
        EXPECT_EQ(state.hourStatistics[HourSilences], 0) << step;
    }
    EXPECT_EQ(alarms(), Alarms{});
}

TEST_F(HourStatisticsTest, InversionsCountThirtySecondsApart) {
    state.measurementVector[SlotPhase] = 160;
    sampleAt(3, 12, 0, 0);
    sampleAt(3, 12, 0, 20);
    sampleAt(3, 12, 0, 31);
    EXPECT_EQ(state.hourStatistics[HourInversions], 2);
    // 155 degrees is not an inversion.
    state.measurementVector[SlotPhase] = 155;
    sampleAt(3, 12, 5, 0);
    EXPECT_EQ(state.hourStatistics[HourInversions], 2);
}

TEST_F(HourStatisticsTest, NoInversionCountsInTheFirstThirtySecondsAfterLoad) {
    DriverState fresh = freshState();
    fresh.measurementVector[SlotPhase] = 170;
    clock.advance(30000);
    statisticsStep(fresh);
    EXPECT_EQ(fresh.hourStatistics[HourInversions], 0);
    clock.advance(1000);
    statisticsStep(fresh);
    EXPECT_EQ(fresh.hourStatistics[HourInversions], 1);
}

TEST_F(HourStatisticsTest, PeaksPerMinuteEveryFiveSecondsByHardware) {
    struct Case {
        float hardware;
        float expected;
    };
    for (const Case& c : {Case{1.0f, 144}, Case{1.7f, 72}, Case{1.8f, 72}, Case{2.0f, 144}}) {
        state.hardwareVersionCopy = c.hardware;
        state.measurementVector[SlotModulation] = 0;
        sampleAt(3, 10, 1, 0); // a mark: the window starts
        state.measurementVector[SlotModulation] = 110;
        for (int i = 0; i < 12; ++i)
            sampleAt(3, 10, 1, 1 + i / 3);
        EXPECT_EQ(state.hourStatistics[HourPeaks], 12);
        state.measurementVector[SlotModulation] = 0;
        sampleAt(3, 10, 1, 5);
        EXPECT_EQ(state.measurementVector[SlotPeaks], c.expected) << "hardware " << c.hardware;
        EXPECT_EQ(state.hourStatistics[HourPeaks], 0);
        // The same second again is no new mark.
        state.measurementVector[SlotPeaks] = -1;
        sampleAt(3, 10, 1, 5);
        EXPECT_EQ(state.measurementVector[SlotPeaks], -1);
    }
}

TEST_F(HourStatisticsTest, WritesTheHourOnceInMinute59) {
    state.logFlag = 1;
    state.measurementVector[SlotModulation] = 98.5f;
    sampleAt(3, 13, 58, 59);
    EXPECT_EQ(logLines().size(), 0u);
    sampleAt(3, 13, 59, 0);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0].substr(0, 8), "13 98.5 ");
    EXPECT_EQ(dir.read("normal.qm").substr(0, 6), "98.5\r\n");
    EXPECT_EQ(dir.read("0981.dat").substr(0, 6), "98.5\r\n");
    EXPECT_EQ(state.hourStatistics[HourSamples], 0);
    sampleAt(3, 13, 59, 30);
    sampleAt(3, 14, 30, 0);
    EXPECT_EQ(logLines().size(), 1u);
    sampleAt(3, 14, 59, 0);
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_EQ(logLines()[1].substr(0, 3), "14 ");
}

// Nothing measured overnight: the same hour of the next day is a new hour all the same.
TEST_F(HourStatisticsTest, WritesMinute59OfTheNextDayAfterANightWithoutSamples) {
    state.logFlag = 1;
    sampleAt(3, 13, 59, 0);
    sampleAt(4, 13, 59, 30);
    EXPECT_EQ(dir.read("20240303.log").substr(0, 3), "13 ");
    EXPECT_EQ(dir.read("20240304.log").substr(0, 3), "13 ");
}

TEST_F(HourStatisticsTest, TestModeShowsTheLogNameAndANestedStepWritesNothingMore) {
    state.logFlag = 1;
    state.testMode = 1;
    prompts.whileShown = [this] { sampleAfter(500); };
    sampleAt(3, 13, 59, 0);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].text, state.dataDir + "20240303.log");
    EXPECT_EQ(prompts.seen[0].caption, "grabando NNNN.DAT desde process packet");
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(HourStatisticsTest, AlarmLimits) {
    struct Case {
        const char* name;
        std::function<void(DriverState&)> set;
        Alarms expected;
    };
    const std::vector<Case> cases{
        {"modulation at the limit",
         [](DriverState& s) {
             s.pCheck_Overmodulation = 1;
             s.maxModLevel = 100;
             s.measurementVector[SlotModulation] = 100.0f;
         },
         {}},
        {"modulation above the limit",
         [](DriverState& s) {
             s.pCheck_Overmodulation = 1;
             s.maxModLevel = 100;
             s.measurementVector[SlotModulation] = 100.5f;
         },
         {{0, 100}}},
        {"modulation alarm switched off",
         [](DriverState& s) {
             s.maxModLevel = 100;
             s.measurementVector[SlotModulation] = 150;
         },
         {}},
        {"carrier below the limit",
         [](DriverState& s) {
             s.pCheck_Carrier = 1;
             s.minCarrierLevel = 50;
             s.measurementVector[SlotField] = 49.9f;
         },
         {{1, 49}}},
        {"carrier at the limit",
         [](DriverState& s) {
             s.pCheck_Carrier = 1;
             s.minCarrierLevel = 50;
             s.measurementVector[SlotField] = 50;
         },
         {}},
        {"negative carrier truncated towards zero",
         [](DriverState& s) {
             s.pCheck_Carrier = 1;
             s.minCarrierLevel = 0;
             s.measurementVector[SlotField] = -3.7f;
         },
         {{1, -3}}},
        {"modulation and carrier in one step: the hour is kept per kind",
         [](DriverState& s) {
             s.pCheck_Overmodulation = s.pCheck_Carrier = 1;
             s.maxModLevel = 100;
             s.minCarrierLevel = 50;
             s.measurementVector[SlotModulation] = 120;
             s.measurementVector[SlotField] = 10;
         },
         {{0, 120}, {1, 10}}},
    };
    for (const Case& c : cases) {
        DriverState fresh = freshState();
        c.set(fresh);
        window.alarms.clear();
        statisticsStep(fresh);
        clock.advance(1000);
        statisticsStep(fresh); // the same hour: never a second alarm of a kind
        EXPECT_EQ(alarms(), c.expected) << c.name;
    }
}

TEST_F(HourStatisticsTest, SilenceAlarmWhileTheSilenceLasts) {
    struct Case {
        std::int32_t limit;
        std::uint32_t lastsSeconds;
        Alarms expected;
    };
    // -1, the default, is the largest unsigned limit: it never trips.
    for (const Case& c : {Case{30, 31, {{2, 31}}}, Case{30, 30, {}}, Case{-1, 3000, {}}}) {
        DriverState fresh = freshState();
        fresh.pCheck_Silence = 1;
        fresh.maxSilenceTime = c.limit;
        fresh.measurementVector[SlotAudioLeft] = fresh.measurementVector[SlotAudioRight] = Silent;
        window.alarms.clear();
        statisticsStep(fresh);
        for (std::uint32_t second = 1; second <= c.lastsSeconds; ++second) {
            clock.advance(1000);
            statisticsStep(fresh);
        }
        EXPECT_EQ(alarms(), c.expected) << "limit " << c.limit << ", " << c.lastsSeconds << " s";
    }
}

TEST_F(HourStatisticsTest, AlarmFiresAgainInTheSameHourOfTheNextDay) {
    for (bool samplesOvernight : {true, false}) {
        DriverState fresh = freshState();
        fresh.pCheck_Carrier = 1;
        fresh.minCarrierLevel = 50;
        window.alarms.clear();
        const auto carrierAt = [&](int day, int hour, int minute, float carrier) {
            fresh.measurementVector[SlotField] = carrier;
            clock.moveTo(day, hour, minute, 0);
            statisticsStep(fresh);
        };
        carrierAt(3, 10, 15, 40);
        carrierAt(3, 10, 40, 41);
        if (samplesOvernight) {
            carrierAt(3, 23, 59, 60);
            carrierAt(4, 0, 1, 60);
        }
        carrierAt(4, 10, 20, 42);
        EXPECT_EQ(alarms(), (Alarms{{1, 40}, {1, 42}}))
            << (samplesOvernight ? "with" : "without") << " samples overnight";
    }
}

TEST(PostAlarm, ReachesTheWindowsOfAnotherProgram) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "DBUS_SESSION_BUS_ADDRESS is not set; run under dbus-run-session (scripts/test.sh)";
    QProcess listener;
    listener.start(BUS_LISTENER, {"listen"});
    ASSERT_TRUE(listener.waitForStarted(5000));
    std::string out;
    const auto waitFor = [&](const std::string& text) {
        QDeadlineTimer deadline(10000);
        while (out.find(text) == std::string::npos && !deadline.hasExpired() &&
               listener.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            out += listener.readAllStandardOutput().toStdString();
        return out.find(text) != std::string::npos;
    };
    ASSERT_TRUE(waitFor("ready\n"));
    // A value of this run alone: other tests may broadcast alarms on the same bus.
    const std::int32_t value = -static_cast<std::int32_t>(getpid());
    postAlarm(AlarmCarrier, value);
    EXPECT_TRUE(waitFor("beltower 1 " + std::to_string(value) + "\n")) << out;
    listener.kill();
    listener.waitForFinished(5000);
}
