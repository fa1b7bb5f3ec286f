// The file formats and codes of tuning: the presets block, the stored
// results of a frequency, the switches passed to the unit, keyed codes.
#include "analyzer/main/keypad_code.h"
#include "analyzer/main/presets_file.h"
#include "analyzer/main/stored_results.h"

#include <gtest/gtest.h>

namespace {

// The block is always exactly 300 characters: a missing block is all blanks, a short one is padded
// with blanks, and a long one is cut off.
TEST(PresetsFile, BlockIsThreeHundredCharactersPaddedWithBlanks) {
    EXPECT_EQ(presets::presetBlockOf(std::nullopt), std::string(300, ' '));
    EXPECT_EQ(presets::presetBlockOf(std::string("ab")), "ab" + std::string(298, ' '));
    EXPECT_EQ(presets::presetBlockOf(std::string(310, 'x')), std::string(300, 'x'));
}

// Slot n occupies the 16 characters starting at 16·n. The name is read between the two dashes, and
// the field is the five characters after the second dash. A slot number outside 1 to 16 gives a
// blank field.
TEST(PresetsFile, SlotsReadNameAndFieldAtTheirPlacesInWindows1252) {
    std::string block(300, '#');
    block.replace(16 * 5, 16, "-RADIO UNO-981  ");
    // Slot 16 is the last one inside the block; its name with Ñ and €.
    block.replace(16 * 16, 16, "-ESPA\321A \x80 -9815 "); // \321 is Ñ
    const presets::PresetSlot five = presets::presetSlotOf(block, 5);
    EXPECT_EQ(five.name, "RADIO UNO");
    EXPECT_EQ(five.field, "981  ");
    const presets::PresetSlot last = presets::presetSlotOf(block, 16);
    EXPECT_EQ(last.name, "ESPAÑA € ");
    EXPECT_EQ(last.field, "9815 ");
    for (const int outside : {0, -1, 17})
        EXPECT_EQ(presets::presetSlotOf(block, outside).field, "     ") << outside;
}

// A whole number from 875 to 1080 is read as the frequency. A fifth digit marks a half step:
// "9815" gives 981 plus a half, and so does "9817", but "8754" and "10806" are refused. Letters,
// signs, a dot or an inner blank make the slot empty.
TEST(PresetsFile, FieldsOutsideTheBandOrNotWholeNumbersAreEmptySlots) {
    struct Case {
        const char* field;
        int whole; // 0: empty slot
        bool half;
    };
    const Case cases[] = {
        {"981  ", 981, false}, {"  875", 875, false}, {"1080 ", 1080, false}, {"9815 ", 981, true},
        {"9817 ", 981, true},  {"8755 ", 875, true},  {"10805", 1080, true},  {"     ", 0, false},
        {"874  ", 0, false},   {"1081 ", 0, false},   {"8754 ", 0, false},    {"10806", 0, false},
        {"abc  ", 0, false},   {"98a  ", 0, false},   {"-981 ", 0, false},    {"981.5", 0, false},
        {"9 81 ", 0, false},
    };
    for (const Case& c : cases) {
        const auto f = presets::presetFrequencyOf(c.field);
        if (c.whole == 0) {
            EXPECT_FALSE(f.has_value()) << c.field;
            continue;
        }
        ASSERT_TRUE(f.has_value()) << c.field;
        EXPECT_EQ(f->whole, c.whole) << c.field;
        EXPECT_EQ(f->half, c.half) << c.field;
    }
}

// The whole part is zero-padded to four digits, and ".5" is appended for a half step. For example,
// 981 becomes "0981.dat" and 981.5 becomes "0981.5.dat".
TEST(StoredResults, FileNameHasFourDigitsAndTheHalfStep) {
    EXPECT_EQ(retune::frequencyFileName(981), "0981.dat");
    EXPECT_EQ(retune::frequencyFileName(981.5), "0981.5.dat");
    EXPECT_EQ(retune::frequencyFileName(1000), "1000.dat");
    EXPECT_EQ(retune::frequencyFileName(1015.5), "1015.5.dat");
    EXPECT_EQ(retune::frequencyFileName(875), "0875.dat");
}

// Builds a file of lineCount lines, each ending in CR LF, whose last lines are the given ones. For
// example, fileWith(22, five lines) writes the numbers 1 to 17 and then those five lines.
std::string fileWith(int lineCount, const std::vector<std::string>& last) {
    std::string text;
    for (int i = 1; i <= lineCount - static_cast<int>(last.size()); ++i)
        text += std::to_string(i) + "\r\n";
    for (const std::string& line : last)
        text += line + "\r\n";
    return text;
}

// The noise lines are kept as text, even "xx". The separations are rounded down, so 23.9 gives 23
// and -3.2 gives -4. The distortion is multiplied by 100, so 0.35 gives 35.
TEST(StoredResults, LinesEighteenToTwentyTwo) {
    const retune::StoredResults r =
        retune::storedResultsOf(fileWith(22, {"-61.5", "xx", "23.9", "-3.2", "0.35"}));
    EXPECT_EQ(r.noiseLeft, "-61.5");
    EXPECT_EQ(r.noiseRight, "xx");
    EXPECT_EQ(r.separationLeft, "23");
    EXPECT_EQ(r.separationRight, "-4");
    EXPECT_EQ(r.distortion, "35");

    // A missing file, or one with 21 lines or fewer, gives the defaults "xx", "xx", "0", "0" and
    // "0".
    for (const std::optional<std::string>& none :
         {std::optional<std::string>{}, std::optional(fileWith(15, {})), std::optional(fileWith(21, {}))}) {
        const retune::StoredResults empty = retune::storedResultsOf(none);
        EXPECT_EQ(empty.noiseLeft, "xx");
        EXPECT_EQ(empty.noiseRight, "xx");
        EXPECT_EQ(empty.separationLeft, "0");
        EXPECT_EQ(empty.separationRight, "0");
        EXPECT_EQ(empty.distortion, "0");
    }
    // A line that is no number stores 0.
    EXPECT_EQ(retune::storedResultsOf(fileWith(22, {"a", "b", "c", "d", "e"})).separationLeft, "0");
}

// The leading whole number is read, with surrounding blanks ignored: "2.5" gives 2 and "1e99"
// gives 1. Text, an empty line, a lone sign, or a number too large to fit gives the fallback.
TEST(StoredResults, SwitchesAreWholeNumbersOrTheFallback) {
    struct Case {
        const char* line;
        int expected;
    };
    const Case cases[] = {{"1", 1}, {"0", 0},   {" 1 ", 1}, {"-1", -1},  {"2.5", 2},        {"abc", 7},
                          {"", 7},  {"   ", 7}, {"-", 7},   {"1e99", 1}, {"99999999999", 7}};
    for (const Case& c : cases)
        EXPECT_EQ(retune::switchOf(c.line, 7), c.expected) << '"' << c.line << '"';
}

// A code of three or four digits within the band is a whole frequency, and a leading zero is
// allowed, so "0985" gives 985. A further 5 adds a half step. Codes such as "9810", "8705",
// "10815" or "10000" are refused, as are codes that are too short or empty.
TEST(KeypadCode, TheKeyedCodesAndTheRefusedOnes) {
    struct Case {
        const char* code;
        int whole; // 0: refused
        bool half;
    };
    const Case cases[] = {
        {"981", 981, false},   {"9815", 981, true}, {"1005", 1005, false}, {"10015", 1001, true},
        {"0985", 985, false},  {"875", 875, false}, {"8755", 875, true},   {"1080", 1080, false},
        {"10805", 1080, true}, {"8705", 0, false},  {"8725", 0, false},    {"874", 0, false},
        {"1081", 0, false},    {"10815", 0, false}, {"9810", 0, false},    {"10000", 0, false},
        {"87", 0, false},      {"", 0, false},
    };
    for (const Case& c : cases) {
        const auto f = keypad::keyedFrequencyOf(c.code);
        if (c.whole == 0) {
            EXPECT_FALSE(f.has_value()) << c.code;
            continue;
        }
        ASSERT_TRUE(f.has_value()) << c.code;
        EXPECT_EQ(f->whole, c.whole) << c.code;
        EXPECT_EQ(f->half, c.half) << c.code;
    }
}

} // namespace
