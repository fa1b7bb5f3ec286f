// The unit's answers, streams, sweeps, stops and faults, driven with bytes and time.
#include "unitsim/frequency_code.h"
#include "unitsim/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace unitsim {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;

// One chunk that poll returned, with the simulated time it went out.
struct Sent {
    Millis at;
    Bytes bytes;
    // The byte after a leading start byte. Anything shorter than two bytes or not starting with
    // FrameStart, such as noise, gives '\0'.
    char letter() const { return bytes.size() >= 2 && bytes[0] == FrameStart ? char(bytes[1]) : '\0'; }
};

// Builds a command frame with encodeFrame, the same encoder the unit uses for its answers.
Bytes command(char letter, std::initializer_list<std::uint8_t> params) {
    return encodeFrame(letter, Bytes(params));
}

const Bytes Identify = command('I', {0, 0, 0});
const Bytes TuneFm87500 = command('N', {0x08, 0x79, 0x18}); // one-byte code

// Plays the far end: sends bytes at a time and runs the unit the way the
// pty loop does, waking it only when it says something is due.
class Line {
public:
    explicit Line(const Scenario& scenario = {}) : unit(scenario) {}

    // Only hands bytes to the unit at the current time; nothing comes back until run polls.
    void send(const Bytes& bytes) { unit.receive(bytes, now); }
    // A stop burst: `count` bytes of 'A', 1 ms apart.
    void burst(int count = 50) {
        // Each byte is followed by 1 ms of run, so anything the unit sends during the burst is
        // recorded.
        for (int i = 0; i < count; ++i) {
            send({'A'});
            run(1ms);
        }
    }
    // Polls at now, then jumps to whatever the unit reports due next and polls again. It stops
    // once nothing is due by end; a due time equal to end is still polled.
    std::vector<Sent> run(Millis length) {
        const Millis end = now + length;
        std::vector<Sent> out;
        while (true) {
            for (Bytes& b : unit.poll(now))
                out.push_back({now, std::move(b)});
            const auto due = unit.nextDue();
            if (!due || *due > end)
                break;
            // The max keeps simulated time from going backward if a due time already lies behind
            // now.
            now = std::max(*due, now);
        }
        // Time always ends at the window's end, even when the last poll came earlier, so the next
        // call starts there.
        now = end;
        sent.insert(sent.end(), out.begin(), out.end());
        return out;
    }
    std::vector<std::string> notes() { return unit.takeNotes(); }

    Unit unit;
    Millis now{0};
    std::vector<Sent> sent;
};

// Noise, whose letter is '\0', falls out unless that is the letter asked for.
std::vector<Sent> withLetter(const std::vector<Sent>& sent, char letter) {
    std::vector<Sent> out;
    std::copy_if(sent.begin(), sent.end(), std::back_inserter(out),
                 [letter](const Sent& s) { return s.letter() == letter; });
    return out;
}

// The only 0xFF of a whole frame is its last byte.
void expectWellFramed(const Bytes& frame) {
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ(frame.front(), FrameStart);
    EXPECT_EQ(frame.back(), FrameEnd);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), FrameEnd), 1) << "0xFF inside a frame";
}

// A fresh Line per case starts each answer delay at time 0, and the default delay must fall within
// the 5..20 ms bounds below. Wrong parameter counts, a missing letter, an unknown reset kind and
// identify on an old unit all get 'E'.
TEST(UnitsimAnswers, EachCommandGetsItsAnswerWithinTheAnswerDelay) {
    struct Case {
        const char* name;
        Scenario scenario;
        Bytes command;
        Bytes answer;
    };
    Scenario old;
    old.old = true;
    Scenario v153;
    v153.version = {1, 5, 3};
    // The sweep acknowledge carries four zero bytes, and the default version answers as 1, 7, 0.
    const Case cases[] = {
        {"identify", {}, Identify, {0x01, 'I', 1, 7, 0, 0xFF}},
        {"identify 1.5.3", v153, Identify, {0x01, 'I', 1, 5, 3, 0xFF}},
        {"identify, old unit", old, Identify, {0x01, 'E', 0xFF}},
        {"tune", {}, TuneFm87500, {0x01, 'N', 0, 0x0F, 0x58, 0xFF}},
        {"sweep", {}, command('A', {0x79, 0x18, 0x7B, 0x00, 1, 6}), {0x01, 'A', 0, 0, 0, 0, 0xFF}},
        {"reset noise", {}, command('R', {'R', 0, 0}), {0x01, 'R', 0xFF}},
        {"reset L+R on", {}, command('R', {'L', 0, 0}), {0x01, 'R', 0xFF}},
        {"frequency response", {}, command('F', {0, 0, 0}), {0x01, 'F', 0xFF}},
        {"unknown letter", {}, command('Z', {0, 0, 0}), {0x01, 'E', 0xFF}},
        {"identify too long", {}, command('I', {0, 0, 0, 0}), {0x01, 'E', 0xFF}},
        {"tune too short", {}, command('N', {0x08, 0x79}), {0x01, 'E', 0xFF}},
        {"no letter", {}, {0x01, 0xFF}, {0x01, 'E', 0xFF}},
        {"unknown reset kind", {}, command('R', {'X', 0, 0}), {0x01, 'E', 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(c.scenario);
        line.send(c.command);
        // A 25 ms window covers the latest answer time checked, 20 ms.
        const auto out = line.run(25ms);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[0].bytes, c.answer);
        EXPECT_GE(out[0].at, 5ms);
        EXPECT_LE(out[0].at, 20ms);
    }
}

TEST(UnitsimAnswers, LevelCommandCarriesTheLevelAtThatFrequency) {
    // Tunes, lets the stream start, then stops it with a burst, so the only output afterward is
    // the two level answers.
    Line line;
    line.send(command('N', {0x08, 0x79, 0x18}));
    line.run(60ms);
    line.burst();
    line.run(200ms);
    line.send(command('A', {0x79, 0x18, 0})); // the tuned 87500 kHz
    auto out = line.run(25ms);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].bytes.size(), 7u);
    // Index 5 is the level byte, after start, letter and three zeros. It is read here in halves
    // and expected within 1.5 of 65.
    EXPECT_NEAR(out[0].bytes[5] / 2.0, 65, 1.5);
    line.send(command('A', {0x7D, 0x00, 0})); // 90100 kHz, between stations
    out = line.run(25ms);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_LT(out[0].bytes[5] / 2.0, 20);
}

TEST(UnitsimAnswers, FrequencyResponseFollowsItsAcknowledge) {
    Line line;
    line.send(command('F', {0, 0, 0}));
    const auto out = line.run(300ms);
    // An 'F' command gives exactly two frames: the bare acknowledge, then the response.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].bytes, (Bytes{0x01, 'F', 0xFF}));
    // 27 bytes is the 24-byte frequencyResponse() payload plus start, letter and end, as the slice
    // below checks.
    EXPECT_EQ(out[1].bytes.size(), 27u);
    EXPECT_EQ(out[1].letter(), 'F');
    expectWellFramed(out[1].bytes);
    EXPECT_LE(out[1].at - out[0].at, 200ms);
    EXPECT_EQ(Bytes(out[1].bytes.begin() + 2, out[1].bytes.end() - 1), frequencyResponse());
}

struct TuneCase {
    const char* name;
    bool twoByte;
    Bytes command;
    Bytes answer;
    char streamLetter;
    // Length of a whole stream frame, framing included.
    std::size_t frameSize;
};

void PrintTo(const TuneCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitsimTune : public ::testing::TestWithParam<TuneCase> {};

// Everything after the answer must be a stream frame exactly one period (30 ms) after the one
// before. 400 ms gives at least ten.
TEST_P(UnitsimTune, AnswersInTheTwoByteCodeThenStreamsEveryPeriod) {
    Scenario s;
    s.twoByte = GetParam().twoByte;
    s.period = 30ms;
    Line line(s);
    line.send(GetParam().command);
    const auto out = line.run(400ms);
    ASSERT_GE(out.size(), 10u);
    EXPECT_EQ(out[0].bytes, GetParam().answer);
    for (std::size_t i = 1; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].letter(), GetParam().streamLetter);
        EXPECT_EQ(out[i].bytes.size(), GetParam().frameSize);
        expectWellFramed(out[i].bytes);
        EXPECT_EQ(out[i].at - out[i - 1].at, 30ms);
    }
}

// The answer always carries the two-byte code, even for a command sent in one-byte coding. FM
// streams 22-byte 'D' frames and AM 10-byte 'd' frames. The last lambda names each test after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitsimTune,
    ::testing::Values(
        TuneCase{"fm_one_byte",
                 false,
                 command('N', {0x08, 0x79, 0x18}),
                 {0x01, 'N', 0, 0x0F, 0x58, 0xFF},
                 'D',
                 22},
        TuneCase{
            "fm_two_byte", true, command('N', {0x0C, 0x12, 0x6C}), {0x01, 'N', 0, 0x12, 0x6C, 0xFF}, 'D', 22},
        TuneCase{
            "am_two_byte", true, command('N', {0x19, 0x01, 0x8A}), {0x01, 'N', 0, 0x01, 0x8A, 0xFF}, 'd', 10},
        // One-byte coding counts 25 kHz steps: 530 kHz goes out as 525 kHz and comes back so.
        TuneCase{"am_one_byte",
                 false,
                 command('N', {0x18, 0x0D, 0x01}),
                 {0x01, 'N', 0, 0x01, 0x88, 0xFF},
                 'd',
                 10},
        // Other tuner modes measure as FM does.
        TuneCase{
            "mode_two", false, command('N', {0x28, 0x79, 0x18}), {0x01, 'N', 0, 0x0F, 0x58, 0xFF}, 'D', 22}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing may go out after the first stop byte, not even a frame already due. The stray byte is
// handled inside receive, before the next poll.
TEST(UnitsimStop, BurstSilencesTheUnitAtOnceAndForGood) {
    Line line;
    line.send(TuneFm87500);
    ASSERT_FALSE(withLetter(line.run(200ms), 'D').empty());
    const Millis burstStart = line.now;
    line.burst();
    line.run(2s);
    for (const Sent& s : line.sent)
        EXPECT_LE(s.at, burstStart) << "sent after the first stop byte";
    // Idle, with nothing queued and no closeAfter, the unit has no due time at all.
    EXPECT_FALSE(line.unit.nextDue()) << "an idle unit needs no wake-up";
    EXPECT_THAT(line.notes(), Contains("stop burst 1"));
}

// With the answer delay at least 5 ms, the identify answer is still queued at 2 ms. The burst's
// silence() drops it.
TEST(UnitsimStop, BurstDuringTheAnswerDelayDropsTheAnswer) {
    Line line;
    line.send(Identify);
    line.run(2ms);
    line.burst(5);
    EXPECT_TRUE(line.run(500ms).empty());
}

// onCommand silences before answering, so once Identify arrives the stream stops. The only output
// in the next second is the 'I' answer.
TEST(UnitsimStop, CommandStopsTheStreamBeforeItsAnswer) {
    Line line;
    line.send(TuneFm87500);
    line.run(200ms);
    line.send(Identify);
    const auto out = line.run(1s);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].letter(), 'I');
}

TEST(UnitsimStop, IgnoredBurstsKeepTheStreamGoing) {
    struct Case {
        int ignore;
        int stopsAtBurst; // 0: never
    };
    // The first `ignore` bursts are only noted and the next one stops the stream. Ignoring 2
    // therefore stops at burst 3, and All never stops within five.
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{All, 0}}) {
        SCOPED_TRACE(c.ignore);
        Scenario s;
        s.ignoreBursts = c.ignore;
        Line line(s);
        line.send(TuneFm87500);
        line.run(100ms);
        int stoppedAt = 0;
        for (int burst = 1; burst <= 5 && stoppedAt == 0; ++burst) {
            line.burst();
            // The far end listens 150 ms after each burst.
            if (withLetter(line.run(150ms), 'D').empty())
                stoppedAt = burst;
        }
        EXPECT_EQ(stoppedAt, c.stopsAtBurst);
    }
}

TEST(UnitsimStop, CutCommandIsAbandonedAfterAPause) {
    Line line;
    // A fragment is followed by 150 ms of quiet, so the next receive flushes it first. Whatever
    // that yields, the Identify's silence() clears any queued answer before its own is scheduled,
    // leaving one 'I'.
    line.send({0x01, 'I', 0});
    line.run(150ms);
    line.send(Identify);
    const auto out = line.run(25ms);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].letter(), 'I');
}

TEST(UnitsimStream, RetuneIsReportedMidStream) {
    Scenario s;
    s.retune = Retune{98075, 5}; // code 0x10FF: its low byte goes out as 0xFE
    Line line(s);
    line.send(TuneFm87500);
    const auto out = line.run(600ms);
    const auto reports = withLetter(out, 'N');
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].bytes, (Bytes{0x01, 'N', 0, 0x10, 0xFE, 0xFF}));
    // Five frames before the report, and the stream goes on after it.
    const auto at = std::find_if(out.begin() + 1, out.end(), [](const Sent& x) { return x.letter() == 'N'; });
    // Index 6 holds the report: the answer sits at 0 and five stream frames come before it,
    // because streamStep checks the count before sending each frame. reports[0] is the tune
    // answer.
    EXPECT_EQ(at - out.begin(), 6);
    EXPECT_GT(out.end() - at, 2);
    EXPECT_THAT(line.notes(), Contains("retune 98075 kHz"));
}

TEST(UnitsimStream, PowerUpStreamNeedsNoCommand) {
    // A power-up stream begins at construction with no command. Its first frame at 50 ms gives
    // frames at 50, 100, 150 and 200 ms, the last one falling on the window's end.
    for (const auto& [band, letter] : {std::pair{Band::Fm, 'D'}, std::pair{Band::Am, 'd'}}) {
        Scenario s;
        s.powerUpStream = band;
        Line line(s);
        const auto out = line.run(200ms);
        ASSERT_EQ(out.size(), 4u);
        for (const Sent& x : out)
            EXPECT_EQ(x.letter(), letter);
        EXPECT_EQ(out[0].at, 50ms);
    }
}

// The 'R' reset restarts recovery, so the first stream frames after tuning carry zeros at payload
// offsets 8 and 9 while offset 10 stays high. More than RecoveryFrames frames pass before offset 8
// climbs back above 90.
TEST(UnitsimStream, ResetNoiseShowsInTheNextFrames) {
    Line line;
    line.send(command('R', {'R', 0, 0}));
    line.run(30ms);
    line.send(TuneFm87500);
    const auto frames = withLetter(line.run(2s), 'D');
    ASSERT_GT(frames.size(), std::size_t(Recovery::RecoveryFrames));
    EXPECT_EQ(frames[0].bytes[2 + 8], 0);
    EXPECT_EQ(frames[0].bytes[2 + 9], 0);
    EXPECT_GT(frames[0].bytes[2 + 10], 90) << "separation was not reset";
    EXPECT_GT(frames.back().bytes[2 + 8], 90);
    EXPECT_THAT(line.notes(), Contains("reset R"));
}

TEST(UnitsimSweeping, FramesRepeatWithTheDwellOfTheDelayCode) {
    Line line;
    // 87500 to 88500 kHz, 41 points, 6 tenths of a ms each: 25 ms a sweep.
    line.send(command('A', {0x79, 0x18, 0x7B, 0x00, 1, 6}));
    const auto out = line.run(300ms);
    const auto sweeps = withLetter(out, '>');
    ASSERT_GE(sweeps.size(), 8u);
    // The first sweep follows the acknowledge by one sweep time, since onSweep sets the next frame
    // to the answer time plus sweepMillis.
    EXPECT_EQ(sweeps[0].at - out[0].at, 25ms);
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        EXPECT_EQ(sweeps[i].bytes.size(), 41u + 3);
        expectWellFramed(sweeps[i].bytes);
        if (i > 0) {
            EXPECT_EQ(sweeps[i].at - sweeps[i - 1].at, 25ms);
        }
    }
}

TEST(UnitsimSweeping, OrderOfTheFrames) {
    struct Case {
        SweepOrder order;
        std::string letters;
    };
    for (const Case& c : {Case{SweepOrder::Up, ">>>>"}, Case{SweepOrder::Down, "<<<<"},
                          Case{SweepOrder::Alternate, "><><"}}) {
        Scenario s;
        s.sweepOrder = c.order;
        // A fixed 10 ms delay makes 10 + 4 × 25 ms hold exactly four sweeps, at 35, 60, 85 and 110
        // ms after the acknowledge at 10 ms. Alternate starts upward.
        s.answerDelayMin = s.answerDelayMax = 10ms;
        Line line(s);
        line.send(command('A', {0x79, 0x18, 0x7B, 0x00, 1, 6}));
        std::string letters;
        for (const Sent& x : line.run(10ms + 4 * 25ms))
            if (x.letter() != 'A')
                letters += x.letter();
        EXPECT_EQ(letters, c.letters);
    }
}

// no-answer is spent first, and e-answer counts only the commands after it, so {1, 2} gives one
// silence, two 'E's, then real answers. Each command gets its own 100 ms window.
TEST(UnitsimFaults, NoAnswerAndEAnswerCountCommands) {
    struct Case {
        int noAnswer, eAnswer;
        std::string letters; // answers to five 'I' commands, '-' for none
    };
    for (const Case& c : {Case{2, 0, "--III"}, Case{0, 2, "EEIII"}, Case{1, 2, "-EEII"},
                          Case{All, 0, "-----"}, Case{0, All, "EEEEE"}}) {
        Scenario s;
        s.noAnswer = c.noAnswer;
        s.eAnswer = c.eAnswer;
        Line line(s);
        std::string letters;
        for (int i = 0; i < 5; ++i) {
            line.send(Identify);
            const auto out = line.run(100ms);
            letters += out.empty() ? '-' : out[0].letter();
        }
        EXPECT_EQ(letters, c.letters) << c.noAnswer << " " << c.eAnswer;
    }
}

TEST(UnitsimFaults, GarbageCutAndOverlongFrames) {
    Scenario garbage;
    // Noise goes out before every second frame (framesSent_ 2, 4 and so on), which puts it at
    // output indexes 1 and 4. Each burst of noise is 3 to 8 bytes, none of them a start byte.
    garbage.garbageEvery = 2;
    Line noisy(garbage);
    noisy.send(TuneFm87500);
    const auto out = noisy.run(300ms);
    // Answer, noise, frame, frame, noise, frame...
    ASSERT_GE(out.size(), 6u);
    for (std::size_t i : {1u, 4u}) {
        EXPECT_EQ(out[i].letter(), '\0');
        EXPECT_THAT(out[i].bytes.size(), ::testing::AllOf(::testing::Ge(3u), ::testing::Le(8u)));
        EXPECT_EQ(std::count(out[i].bytes.begin(), out[i].bytes.end(), FrameStart), 0);
    }
    for (std::size_t i : {0u, 2u, 3u, 5u})
        expectWellFramed(out[i].bytes);

    Scenario cut;
    cut.cutEvery = 1;
    Line cutLine(cut);
    cutLine.send(Identify);
    // Cutting halves a frame but keeps at least two bytes. The 6-byte identify answer becomes 3
    // bytes, and the 3-byte 'R' acknowledge becomes 2.
    EXPECT_EQ(cutLine.run(25ms).at(0).bytes, (Bytes{0x01, 'I', 1}));
    cutLine.send(command('R', {'R', 0, 0}));
    EXPECT_EQ(cutLine.run(25ms).at(0).bytes, (Bytes{0x01, 'R'}));

    Scenario overlong;
    overlong.overlongEvery = 2;
    Line longLine(overlong);
    longLine.send(TuneFm87500);
    const auto frames = longLine.run(120ms);
    ASSERT_GE(frames.size(), 2u);
    // With overlong set to every 2, the answer passes untouched and the first stream frame gets
    // 100 padding bytes before its end byte.
    EXPECT_EQ(frames[0].bytes.size(), 6u);
    EXPECT_GT(frames[1].bytes.size(), 100u);
    EXPECT_EQ(frames[1].letter(), 'D');
    expectWellFramed(frames[1].bytes);
}

TEST(UnitsimFaults, LineClosesAfterFramesOrTime) {
    Scenario afterFrames;
    afterFrames.closeAfterFrames = 3;
    Line line(afterFrames);
    line.send(TuneFm87500);
    // Three frames go out, the answer and two stream frames, then the line closes. After that
    // there is no due time and later commands are ignored.
    EXPECT_EQ(line.run(1s).size(), 3u);
    EXPECT_TRUE(line.unit.lineClosed());
    EXPECT_FALSE(line.unit.nextDue());
    line.send(Identify);
    EXPECT_TRUE(line.run(100ms).empty());

    Scenario afterTime;
    afterTime.closeAfter = 300ms;
    afterTime.powerUpStream = Band::Fm;
    Line timed(afterTime);
    // poll checks closeAfter before anything else, so at 300 ms the line closes and that frame
    // never goes out.
    const auto out = timed.run(1s);
    EXPECT_TRUE(timed.unit.lineClosed());
    EXPECT_EQ(out.size(), 5u) << "frames at 50..250 ms, the line gone before 300 ms";
    EXPECT_THAT(timed.notes(), Contains("line closed"));
}

TEST(UnitsimFaults, NoEndByteInsideAnyFrameWhateverTheScenario) {
    Scenario s;
    // Every condition, a short period and an early retune run through both bands. 5 s at 5 ms
    // gives about a thousand frames, each checked for a single end byte.
    s.conditions = {true, true, true, true};
    s.period = 5ms;
    s.retune = Retune{98075, 3};
    for (Band band : {Band::Fm, Band::Am}) {
        Line line(s);
        // The flags byte 0x18 or 0x08 picks AM or FM, as in the tune cases.
        line.send(command('N', {std::uint8_t(band == Band::Am ? 0x18 : 0x08), 0x79, 0x18}));
        const auto out = line.run(5s);
        ASSERT_GT(out.size(), 900u);
        for (const Sent& x : out)
            expectWellFramed(x.bytes);
    }
}

} // namespace
} // namespace unitsim
