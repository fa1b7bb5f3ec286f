// The frames between driver and unit: frequency codes, commands, the flags byte and spectrum indexes.
#include "driver/unit_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(FrequencyCode, EncodesInBothModes) {
    struct Case {
        std::uint32_t kHz;
        std::int32_t mode;
        bool twoByte;
        CodeBytes code;
    } cases[] = {
        {87500, TunerFM, false, {0x79, 0x18}},  // c = 3896
        {87500, TunerFM, true, {0x0F, 0x58}},   // 3928
        {530, TunerAM, true, {0x01, 0x8A}},     // 394
        {108000, TunerFM, false, {0x93, 0x0C}}, // c = 4716
        // Code 0x13FF: its low byte would end the frame, so the unit is told 0x13FE.
        {(0x13FF * 25) - 10700, TunerFM, true, {0x13, 0xFE}},
        // One-byte mode ignores the tuner mode.
        {1000, TunerAM, false, {0x0D, 0x14}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frequencyCode(c.kHz, c.mode, c.twoByte), c.code) << c.kHz << " two-byte " << c.twoByte;
}

TEST(FrequencyCode, CarriesWhatItsBytesHoldWithoutTheFrameEnd) {
    const struct {
        std::uint64_t kHz;
        std::int32_t mode;
        bool twoByte;
        bool carried;
    } cases[] = {
        {0, TunerFM, false, true},
        {108500, TunerFM, false, true},
        // One-byte code: a high byte of 0xFF from 194.1 MHz, past 194.875 MHz it wraps round.
        {194099, TunerFM, false, true},
        {194100, TunerFM, false, false},
        {194899, TunerFM, false, false},
        {194900, TunerFM, false, false},
        {300000, TunerFM, false, false},
        {1710, TunerAM, false, true},
        // Two-byte code, FM and the other modes: high byte 0xFF from code 0xFF00.
        {1621299, TunerFM, true, true},
        {1621300, TunerFM, true, false},
        {1621300, 2, true, false},
        // Two-byte AM code.
        {162744, TunerAM, true, true},
        {162745, TunerAM, true, false},
        // Nothing above 32 bits: the 32-bit arithmetic of the code would wrap it to 98.1 MHz.
        {4294967296ull + 98100, TunerFM, false, false},
        {4294967296ull + 98100, TunerFM, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frequencyCodeCarries(c.kHz, c.mode, c.twoByte), c.carried)
            << c.kHz << " mode " << c.mode << " two-byte " << c.twoByte;
    // The last carried one-byte frequency: its high byte is 0xFE.
    EXPECT_EQ(frequencyCode(194099, TunerFM, false), (CodeBytes{0xFE, 0x1F}));
}

TEST(FrequencyCode, DecodesTheUnitsReports) {
    EXPECT_EQ(frequencyOfCode(0x12, 0x6C, TunerFM), 107200u);
    EXPECT_EQ(frequencyOfCode(0x03, 0x9E, TunerAM), 1860u);
    EXPECT_EQ(frequencyOfCode(0x0F, 0x58, TunerFM), 87500u);
    // Codes below the band give frequencies below zero, not wrapped ones.
    EXPECT_EQ(frequencyOfCode(0x00, 0x00, TunerFM), -10700);
    EXPECT_EQ(frequencyOfCode(0x00, 0x10, TunerAM), -415);
}

TEST(FrequencyCode, TheTunersBandByMode) {
    const struct {
        std::int64_t kHz;
        std::int32_t mode;
        bool in;
    } cases[] = {{87399, TunerFM, false},  {87400, TunerFM, true},   {108500, TunerFM, true},
                 {108501, TunerFM, false}, {-10700, TunerFM, false}, {98100, 2, true},
                 {529, TunerAM, false},    {530, TunerAM, true},     {1710, TunerAM, true},
                 {1860, TunerAM, false},   {98100, TunerAM, false}};
    for (const auto& c : cases)
        EXPECT_EQ(inTunerBand(c.kHz, c.mode), c.in) << c.kHz << " mode " << c.mode;
}

TEST(UnitFrame, CommandsAndTheirLengths) {
    const Command6 tune = tuneCommand(tuneFlags(TunerFM, false, false, false), {0x79, 0x18});
    EXPECT_EQ(std::vector<std::uint8_t>(tune.begin(), tune.end()),
              (std::vector<std::uint8_t>{0x01, 0x4E, 0x08, 0x79, 0x18, 0xFF}));
    EXPECT_EQ(tuneFlags(TunerAM, false, false, true), 0x19);
    EXPECT_EQ(tuneFlags(TunerFM, true, true, true), 0x0F);
    EXPECT_EQ(frameLength(tune.data()), 6);
    const Command9 sweep = sweepCommand({0x0F, 0x58}, {0x10, 0x01}, 4, 12);
    EXPECT_EQ(frameLength(sweep.data()), 9);
    EXPECT_EQ(sweep[6], 4);
    EXPECT_EQ(sweep[7], 12);
    EXPECT_EQ(resetCommand('S')[2], 'S');
    std::uint8_t copy[16]{};
    EXPECT_EQ(frameCopy(copy, identifyCommand().data()), 6);
    EXPECT_EQ(copy[1], 'I');
}

TEST(UnitFrame, TheFlagsByteCarriesModesOfFourBitsWithoutTheFrameEnd) {
    const struct {
        std::int32_t mode;
        bool switches;
        bool carried;
        std::uint8_t flags; // when carried
    } cases[] = {
        {TunerFM, false, true, 0x08},
        {TunerAM, true, true, 0x1F},
        {15, false, true, 0xF8},
        // Every switch on: 0xFF would end the frame after its letter.
        {15, true, false, 0},
        {-1, true, false, 0},
        // Wrapped into the four bits, they would tune mode 15, FM or AM.
        {-1, false, false, 0},
        {16, false, false, 0},
        {17, true, false, 0},
        {INT32_MAX, false, false, 0},
        {INT32_MIN, false, false, 0},
    };
    for (const auto& c : cases) {
        const bool on = c.switches;
        EXPECT_EQ(tuneFlagsCarry(c.mode, on, on, on), c.carried) << "mode " << c.mode << " switches " << on;
        if (c.carried) {
            EXPECT_EQ(tuneFlags(c.mode, on, on, on), c.flags) << "mode " << c.mode;
        }
    }
    // One switch off is enough for mode 15.
    EXPECT_TRUE(tuneFlagsCarry(15, true, true, false));
    EXPECT_EQ(tuneFlags(15, true, true, false), 0xFE);
}

TEST(UnitFrame, SpectrumIndexes) {
    EXPECT_EQ(spectrumIndex(87500, TunerFM), 0);
    EXPECT_EQ(spectrumIndex(108500, TunerFM), 840);
    EXPECT_EQ(spectrumIndex(113075, TunerFM), 1023);
    EXPECT_EQ(spectrumIndex(113100, TunerFM), 1024);
    EXPECT_LT(spectrumIndex(87475, TunerFM), 0);
    EXPECT_EQ(spectrumIndex(1000, TunerAM), 18);
}
