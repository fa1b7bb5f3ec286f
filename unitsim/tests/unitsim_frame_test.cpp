// Frames and frequency codes on the unit's line.
#include "unitsim/frame.h"
#include "unitsim/frequency_code.h"

#include <gtest/gtest.h>

namespace unitsim {
namespace {

using Kind = LineItem::Kind;

// A parameter byte of 0xFF goes out as 0xFE, so the only 0xFF in a frame is its end byte. 0x00,
// 0xFE and 0x01 pass unchanged, and a command with no parameters is just start, command and end.
TEST(UnitsimFrame, EncodeWrapsParametersAndClampsEndBytesInside) {
    EXPECT_EQ(encodeFrame('R'), (Bytes{0x01, 'R', 0xFF}));
    const std::uint8_t params[] = {0x00, 0xFF, 0xFE, 0x01};
    EXPECT_EQ(encodeFrame('D', params), (Bytes{0x01, 'D', 0x00, 0xFE, 0xFE, 0x01, 0xFF}));
}

// One table row: the reads fed to one parser in turn, and the items expected from all of them
// together, in order.
struct ParserCase {
    const char* name;
    std::vector<Bytes> reads;
    std::vector<LineItem> items;
};

// Lets gtest show a failing case by its name instead of its bytes.
void PrintTo(const ParserCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitsimFrameParser : public ::testing::TestWithParam<ParserCase> {};

// Items are gathered across every read, so a frame split over reads must come out once and whole.
TEST_P(UnitsimFrameParser, SplitsReadsIntoFramesAndStrayBytes) {
    FrameParser parser;
    std::vector<LineItem> items;
    for (const Bytes& read : GetParam().reads)
        for (LineItem& item : parser.feed(read))
            items.push_back(std::move(item));
    ASSERT_EQ(items.size(), GetParam().items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, GetParam().items[i].kind) << "item " << i;
        EXPECT_EQ(items[i].bytes, GetParam().items[i].bytes) << "item " << i;
    }
}

const Bytes Identify{0x01, 'I', 0, 0, 0, 0xFF};

// stop_burst expects one stray item per read, not one merged item. noise_then_frame has stray
// bytes ahead of a start byte come out before the frame. frame_after_an_abandoned_one has a
// 16-byte run of start bytes given up as stray, and the parser then reads the next frame cleanly.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitsimFrameParser,
    ::testing::Values(
        ParserCase{"one_frame", {Identify}, {{Kind::Frame, Identify}}},
        ParserCase{"frame_over_three_reads", {{0x01, 'I'}, {0, 0}, {0, 0xFF}}, {{Kind::Frame, Identify}}},
        ParserCase{"stop_burst", {{'A', 'A'}, {'A'}}, {{Kind::Stray, {'A', 'A'}}, {Kind::Stray, {'A'}}}},
        ParserCase{"noise_then_frame",
                   {{0xFF, 0x0D, 0x01, 'I', 0, 0, 0, 0xFF}},
                   {{Kind::Stray, {0xFF, 0x0D}}, {Kind::Frame, Identify}}},
        ParserCase{"start_bytes_inside_a_frame_are_data",
                   {{0x01, 'N', 0x01, 0x01, 0x01, 0xFF}},
                   {{Kind::Frame, {0x01, 'N', 0x01, 0x01, 0x01, 0xFF}}}},
        // A cut command swallows the stop burst until the frame gives up at 16 bytes;
        // then the whole run is stray.
        ParserCase{"open_frame_gives_up",
                   {{0x01, 'N', 0x08}, Bytes(15, 'A')},
                   {{Kind::Stray,
                     [] {
                         // The three bytes of the cut command plus the 15 stop bytes make 18.
                         // resize fills the tail with 'A' to match the second read.
                         Bytes b{0x01, 'N', 0x08};
                         b.resize(18, 'A');
                         return b;
                     }()}}},
        ParserCase{"frame_after_an_abandoned_one",
                   {Bytes(16, 0x01), Identify},
                   {{Kind::Stray, Bytes(16, 0x01)}, {Kind::Frame, Identify}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame still open at flush comes back as stray bytes and the parser leaves it. A second flush
// then has nothing to give.
TEST(UnitsimFrame, FlushGivesUpTheOpenFrameAsStray) {
    FrameParser parser;
    EXPECT_TRUE(parser.feed(Bytes{0x01, 'I', 0}).empty());
    EXPECT_TRUE(parser.inFrame());
    const auto items = parser.flush();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, Kind::Stray);
    EXPECT_EQ(items[0].bytes, (Bytes{0x01, 'I', 0}));
    EXPECT_FALSE(parser.inFrame());
    EXPECT_TRUE(parser.flush().empty());
}

struct CommandCodeCase {
    std::uint8_t hi, lo;
    Band band;
    bool twoByte;
    std::uint32_t kHz;
};

// Two-byte codes read as hi*256+lo, so 0x0F58 is 3928 and 0x10FE is 4350. Their frequencies differ
// by 422 codes × 25 kHz = 10550 kHz, the FM step.
TEST(UnitsimFrequencyCode, CommandCodesInBothCodings) {
    const CommandCodeCase cases[] = {
        {0x79, 0x18, Band::Fm, false, 87500}, // c = 3896
        {0x0F, 0x58, Band::Fm, true, 87500},  // code 3928
        {0x01, 0x8A, Band::Am, true, 530},    // code 394
        {0x00, 0x00, Band::Fm, true, 0},      // below zero reads as 0
        // One-byte coding counts 25 kHz steps in AM too: 0 kHz goes out as c = 396.
        {0x0C, 0x0C, Band::Am, false, 0},
        {0x10, 0xFE, Band::Fm, true, 98050}, // the lower code the far end sends for a low byte of 0xFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandFrequency(c.hi, c.lo, c.band, c.twoByte), c.kHz)
            << std::hex << int(c.hi) << " " << int(c.lo) << (c.twoByte ? " two-byte" : " one-byte");
}

// Each case must round-trip: reportCode, then codeFrequency, gives back the frequency. In AM a
// code is 2.5 kHz, so the 212 codes from 182 to 394 span the 530 kHz between 0 and 530.
TEST(UnitsimFrequencyCode, ReportCodesReadBackAsTheFrequency) {
    struct Case {
        std::uint32_t kHz;
        Band band;
        std::uint16_t code;
    };
    const Case cases[] = {{107200, Band::Fm, 0x126C},
                          {87500, Band::Fm, 3928},
                          {1860, Band::Am, 0x039E},
                          {530, Band::Am, 394},
                          {0, Band::Am, 182}};
    for (const auto& c : cases) {
        EXPECT_EQ(reportCode(c.kHz, c.band), c.code) << c.kHz;
        EXPECT_EQ(codeFrequency(c.code, c.band), c.kHz) << c.kHz;
    }
}

TEST(UnitsimFrequencyCode, BandIsAmOnlyForTunerModeOne) {
    EXPECT_EQ(bandOfFlags(0x08), Band::Fm);
    EXPECT_EQ(bandOfFlags(0x19), Band::Am);
    EXPECT_EQ(bandOfFlags(0x28), Band::Fm);
    EXPECT_EQ(bandOfFlags(0x68), Band::Fm);
}

} // namespace
} // namespace unitsim
