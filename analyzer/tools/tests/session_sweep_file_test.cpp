// The text file of a session's last sweep: what the writer heads it with and where the reader places it.
#include "analyzer/tools/session_sweep_file.h"

#include <gtest/gtest.h>

namespace {

// Builds count level lines, each ending in CR LF, counting up from first and wrapping every 71
// values (30 to 100 by default); with 801 lines the last is 30 + 800 % 71 = 49.
std::string levels(int count, int first = 30) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(first + i % 71) + "\r\n";
    return text;
}

TEST(SessionSpectrumFile, WriterHeadsTheLevelsWithStopStepAndStart) {
    struct Case {
        int iStop;
        float startMHz;
        int levelCount;
        const char* head;
    };
    // The head is iStop, then the step with a leading space, then a start one 0.025 MHz step below
    // startMHz (88.0 gives 87.975); one more CR LF after the levels ends the text in a blank line.
    const Case cases[] = {
        {800, 88.0f, 801, "800\r\n 25\r\n87.975\r\n"},
        {480, 98.0f, 81, "480\r\n 25\r\n97.975\r\n"},
    };
    for (const auto& c : cases) {
        const std::string lv = levels(c.levelCount);
        const std::string text = sessionSpectrumText(c.iStop, 25, c.startMHz, lv);
        EXPECT_EQ(text, c.head + lv + "\r\n");
        EXPECT_TRUE(text.ends_with("\r\n\r\n"));
        const auto parsed = parseSessionSpectrum(text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(static_cast<int>(parsed->levels.size()), c.levelCount);
    }
}

// The reader sets iStart to iStop minus the level count plus one: 800 - 801 + 1 = 0, 480 - 81 + 1
// = 400, and 40 - 61 + 1 = -20, which is a start below the band's first point.
TEST(SessionSpectrumFile, ReaderPlacesTheSweepWhereItStarted) {
    const auto full = parseSessionSpectrum(sessionSpectrumText(800, 25, 88.0f, levels(801)));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->iStart, 0);
    EXPECT_EQ(full->iStop, 800);
    EXPECT_EQ(full->levels.front(), 30);
    EXPECT_EQ(full->levels.back(), 30 + 800 % 71);

    const auto part = parseSessionSpectrum(sessionSpectrumText(480, 25, 98.0f, levels(81)));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->iStart, 400);
    EXPECT_EQ(part->iStop, 480);

    const auto below = parseSessionSpectrum(sessionSpectrumText(40, 25, 87.5f, levels(61)));
    ASSERT_TRUE(below);
    EXPECT_EQ(below->iStart, -20);
    EXPECT_EQ(below->levels.size(), 61u);
}

TEST(SessionSpectrumFile, ReaderStopsAtTheFirstLineThatIsNoNumber) {
    struct Case {
        const char* text;
        std::optional<std::size_t> levels;
    };
    // The fourth case keeps three of its four levels, as many as points 0 to iStop = 2. Any of
    // these gives no result: no level line, a first line that is no number, a step of 0, or empty
    // text.
    const Case cases[] = {
        {"800\r\n 25\r\n87.975\r\n45\r\n46\r\n", 2},       // shorter than line 1 promises
        {"800\r\n 25\r\n87.975\r\n45\r\nx7\r\n46\r\n", 1}, // a line that is not a number
        {"800\n 25\n87.975\n45\n46\n47", 3},               // bare line feeds, no last end
        {"2\r\n 25\r\n87.975\r\n45\r\n46\r\n47\r\n48\r\n", 3},
        {"800\r\n 25\r\n", std::nullopt},
        {"abc\r\n 25\r\n87.975\r\n", std::nullopt},
        {"800\r\n 0\r\n87.975\r\n45\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = parseSessionSpectrum(c.text);
        ASSERT_EQ(parsed.has_value(), c.levels.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->levels.size(), *c.levels) << c.text;
        }
    }
}

TEST(SessionSpectrumFile, OnlyTheSessionExtensionBecomesSpc) {
    struct Case {
        const char* session;
        const char* spectrum;
    };
    // Only a trailing .3Ds, in any letter case, is replaced; a name without one gets .spc
    // appended, and an empty name stays empty.
    const Case cases[] = {
        {"Test.3Ds", "Test.spc"},         {"X.3DS", "X.spc"},     {"a.3ds", "a.spc"},
        {"3Ds band.3Ds", "3Ds band.spc"}, {"noext", "noext.spc"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spectrumFileName(c.session), c.spectrum) << c.session;
}

} // namespace
