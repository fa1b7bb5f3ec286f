// The simulated unit's directives from scripts and the command line.
#include "unitsim/scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace unitsim {
namespace {

using ::testing::HasSubstr;

// Applies the parsed directives to a default Scenario, so every field the script leaves out keeps
// its default. A ScenarioError from parsing or applying passes straight through to the caller.
Scenario fromScript(std::string_view text) {
    Scenario s;
    applyDirectives(s, parseScript(text));
    return s;
}

TEST(UnitsimScript, DirectivesCommentsAndBlankLines) {
    // The script mixes whole-line comments, a blank line, a trailing comment, leading spaces, a
    // tab separator and a CRLF ending. Each directive sets one field checked below.
    const Scenario s = fromScript("# an old unit on a bad line\n"
                                  "\n"
                                  "version 1.5.2   # trailing comment\n"
                                  "  two-byte\n"
                                  "period\t30\r\n"
                                  "answer-delay 7-9\n"
                                  "power-up-stream am\n"
                                  "silence\n"
                                  "phase-inversion\n"
                                  "retune 101700,25\n"
                                  "sweep-order alternate\n"
                                  "no-answer 2\n"
                                  "e-answer all\n"
                                  "ignore-bursts 3\n"
                                  "garbage 4\n"
                                  "cut 5\n"
                                  "overlong 6\n"
                                  "close-after-ms 1500\n"
                                  "close-after-frames 40\n"
                                  "seed 99");
    EXPECT_EQ(s.version.major, 1);
    EXPECT_EQ(s.version.minor, 5);
    EXPECT_EQ(s.version.patch, 2);
    EXPECT_TRUE(s.twoByte);
    EXPECT_EQ(s.period, Millis(30));
    EXPECT_EQ(s.answerDelayMin, Millis(7));
    EXPECT_EQ(s.answerDelayMax, Millis(9));
    EXPECT_EQ(s.powerUpStream, Band::Am);
    EXPECT_TRUE(s.conditions.silence);
    EXPECT_TRUE(s.conditions.phaseInversion);
    // Overmodulation is never named, so it keeps its default: setting two conditions leaves the
    // others alone.
    EXPECT_FALSE(s.conditions.overmodulation);
    // ASSERT rather than EXPECT, because the next lines dereference retune. "101700,25" gives kHz
    // first, then afterFrames.
    ASSERT_TRUE(s.retune);
    EXPECT_EQ(s.retune->kHz, 101700u);
    EXPECT_EQ(s.retune->afterFrames, 25);
    EXPECT_EQ(s.sweepOrder, SweepOrder::Alternate);
    EXPECT_EQ(s.noAnswer, 2);
    // The word "all" parses to the All constant.
    EXPECT_EQ(s.eAnswer, All);
    EXPECT_EQ(s.ignoreBursts, 3);
    EXPECT_EQ(s.garbageEvery, 4);
    EXPECT_EQ(s.cutEvery, 5);
    EXPECT_EQ(s.overlongEvery, 6);
    EXPECT_EQ(s.closeAfter, Millis(1500));
    EXPECT_EQ(s.closeAfterFrames, 40);
    EXPECT_EQ(s.seed, 99u);
}

TEST(UnitsimScript, ShortVersionsAndSingleDelay) {
    // A bare major version zeroes minor and patch. A single delay sets both bounds, fixing the
    // answer delay at 12 ms.
    const Scenario s = fromScript("version 2\nanswer-delay 12\n");
    EXPECT_EQ(s.version.major, 2);
    EXPECT_EQ(s.version.minor, 0);
    EXPECT_EQ(s.version.patch, 0);
    EXPECT_EQ(s.answerDelayMin, Millis(12));
    EXPECT_EQ(s.answerDelayMax, Millis(12));
}

TEST(UnitsimScript, ModemDirectives) {
    // With no modem directive the modem optional stays empty.
    EXPECT_FALSE(fromScript("period 30").modem);
    // A bare "modem" gets the defaults: a 1500 ms dial delay, one Connect result, no timed drop
    // and a frame count of zero.
    const Scenario plain = fromScript("modem");
    ASSERT_TRUE(plain.modem);
    EXPECT_EQ(plain.modem->dialDelay, Millis(1500));
    EXPECT_THAT(plain.modem->dialResults, ::testing::ElementsAre(DialResult::Connect));
    EXPECT_FALSE(plain.modem->dropAfter);
    EXPECT_EQ(plain.modem->dropAfterFrames, 0);

    // Any modem setting brings the modem, and "modem" after them keeps them.
    const Scenario s = fromScript("dial-delay 800\n"
                                  "dial-result busy,no-carrier,connect\n"
                                  "drop-after-ms 2500\n"
                                  "drop-after-frames 7\n"
                                  "modem");
    ASSERT_TRUE(s.modem);
    EXPECT_EQ(s.modem->dialDelay, Millis(800));
    // Dial results keep the order they were listed in.
    EXPECT_THAT(s.modem->dialResults,
                ::testing::ElementsAre(DialResult::Busy, DialResult::NoCarrier, DialResult::Connect));
    EXPECT_EQ(s.modem->dropAfter, Millis(2500));
    EXPECT_EQ(s.modem->dropAfterFrames, 7);
}

TEST(UnitsimScript, ErrorsNameTheLineAndTheProblem) {
    struct Case {
        const char* script;
        const char* message;
    };
    // "retune 98500" has no comma, so the missing frame count shows as ''. "busy," ends in an
    // empty item, which is reported the same way.
    const Case cases[] = {
        {"\n\nfrobnicate 3", "line 3: frobnicate: unknown directive"},
        {"silence loudly", "line 1: silence: takes no value"},
        {"period", "line 1: period: needs a value MS"},
        {"period 0", "line 1: period: 0 is outside 1..60000"},
        {"period 5x", "'5x' is not a number"},
        {"version 1.255", "255 is outside 0..254"},
        {"power-up-stream sw", "neither fm nor am"},
        {"answer-delay 20-5", "below the shortest"},
        {"retune 98500", "retune: '' is not a number"},
        {"sweep-order sideways", "none of up, down, alternate"},
        {"no-answer -1", "outside"},
        {"dial-result maybe", "'maybe' is none of connect, busy, no-carrier"},
        {"dial-result busy,", "'' is none of"},
        {"drop-after-frames 0", "outside"},
    };
    for (const auto& c : cases) {
        try {
            fromScript(c.script);
            // Reached only when the script was accepted. An exception of any type other than
            // ScenarioError escapes the loop and fails the test.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const ScenarioError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.script;
        }
    }
}

TEST(UnitsimCommandLine, OptionsWithSeparateOrInlineValues) {
    // A value comes either as the next argument or after '='. --old takes none. --link, --log and
    // --script fill CommandLine fields, and the rest become directives.
    const std::vector<std::string> args{"--link", "/tmp/qm",     "--log=/tmp/x.log", "--script", "s.txt",
                                        "--old",  "--period=20", "--no-answer",      "all"};
    const CommandLine cl = parseCommandLine(args);
    EXPECT_EQ(cl.linkPath, "/tmp/qm");
    EXPECT_EQ(cl.logPath, "/tmp/x.log");
    EXPECT_EQ(cl.scriptPath, "s.txt");
    EXPECT_FALSE(cl.help);
    Scenario s;
    applyDirectives(s, cl.directives);
    EXPECT_TRUE(s.old);
    EXPECT_EQ(s.period, Millis(20));
    EXPECT_EQ(s.noAnswer, All);
}

// The script and then the command line are applied to one Scenario, in that order. The later
// period wins, while the script's version stays.
TEST(UnitsimCommandLine, LaterDirectivesOverrideEarlierOnes) {
    Scenario s;
    applyDirectives(s, parseScript("period 80\nversion 1.0"));
    const std::vector<std::string> args{"--period", "25"};
    applyDirectives(s, parseCommandLine(args).directives);
    EXPECT_EQ(s.period, Millis(25));
    EXPECT_EQ(s.version.minor, 0);
}

TEST(UnitsimCommandLine, Errors) {
    // Each of these throws: an unknown option, --period at the end with no value, a bare word, and
    // --link with no path.
    const std::vector<std::vector<std::string>> cases{{"--frobnicate"}, {"--period"}, {"stray"}, {"--link"}};
    for (const auto& args : cases)
        EXPECT_THROW(parseCommandLine(args), ScenarioError) << args[0];
}

} // namespace
} // namespace unitsim
