// The write side of "virtual.dat": typed frequencies and the fields they
// are stored as, the MHz texts shown, and the bytes of a slot.
#include "analyzer/main/presets_file.h"
#include "platform/windows_1252.h"

#include <gtest/gtest.h>

namespace {

// Each pair is a typed text and the field it is stored as. A bare number can be read either as MHz
// or as the field already: "98" becomes "980" and "108" becomes "1080", while "981" and "9815" are
// kept as typed. Spaces around the text are trimmed, so " 99.3 " gives "993".
TEST(PresetField, TypedFrequenciesOfTheAcceptedForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"981", "981"},    {"98.1", "981"},  {"98", "980"},      {"1015", "1015"},    {"101.5", "1015"},
        {"98.15", "9815"}, {"9815", "9815"}, {"10015", "10015"}, {"108.05", "10805"}, {"87.5", "875"},
        {"875", "875"},    {"108", "1080"},  {"8755", "8755"},   {" 99.3 ", "993"},   {"1005", "1005"},
    };
    for (const auto& [typed, field] : cases)
        EXPECT_EQ(presets::presetFieldOfTyped(typed), std::optional<std::string>(field)) << typed;
}

// "87.4" and "874" fall below 87.5, and "108.5" lies above the top accepted case of 108.05. The
// rest are refused for their form: a comma, a point with no digit on one side, a sign, trailing
// letters, six digits, or a blank text.
TEST(PresetField, OutOfRangeAndOtherFormsAreRefused) {
    // 98.12 was once stored as the code "981.2".
    for (const char* typed : {"87.4", "108.5", "98.12", "98.10", "98,1", "98.", ".5", "", "   ", "abc", "874",
                              "10010", "8705", "-98.1", "123456", "98.1a"})
        EXPECT_EQ(presets::presetFieldOfTyped(typed), std::nullopt) << typed;
}

// The field's four digits are read either as tenths or as hundredths of a MHz: "1015 " gives
// "101.5", but "9815 " gives "98.15". A tuned frequency is in tenths with an optional half step,
// so "981.5" gives "98.15". A whole MHz keeps its ".0", as in "1080" giving "108.0".
TEST(PresetField, MhzTextsOfFieldsAndTunedFrequencies) {
    EXPECT_EQ(presets::presetMhzText("9815 "), "98.15");
    EXPECT_EQ(presets::presetMhzText("1015 "), "101.5");
    EXPECT_EQ(presets::presetMhzText("981  "), "98.1");
    EXPECT_EQ(presets::presetMhzText("10805"), "108.05");
    EXPECT_EQ(presets::presetMhzText("     "), "");
    // A manual tune with a half step was once offered as "98.1".
    EXPECT_EQ(presets::tunedMhzText("981.5"), "98.15");
    EXPECT_EQ(presets::tunedMhzText("993"), "99.3");
    EXPECT_EQ(presets::tunedMhzText("1080"), "108.0");
}

// Position i holds 'A' + i % 26, so any byte that is moved or overwritten shows up when the block
// is compared with itself.
std::string numberedBlock() {
    std::string block(300, ' ');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>('A' + i % 26);
    return block;
}

// Positions count from 1, as the file format gives them.
std::string bytes(const std::string& block, int from, int to) {
    // Converts an inclusive 1-based range to substr's start and length: bytes(b, 49, 64) is
    // substr(48, 16).
    return block.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

// A slot is 16 bytes: a dash, nine name bytes padded with spaces, a dash, and five field bytes.
// Slot n starts at 16 * (n - 1) + 17, so slot 3 covers bytes 49 to 64, slot 2 bytes 33 to 48, and
// slot 5 bytes 81 to 96.
TEST(PresetSlotBytes, ASlotIsWrittenWhole) {
    const std::string before = numberedBlock();
    const std::string after = presets::withPreset(before, 3, "ABC", "9815");
    EXPECT_EQ(bytes(after, 49, 64), "-ABC      -9815 ");
    EXPECT_EQ(bytes(after, 1, 48), bytes(before, 1, 48));
    EXPECT_EQ(bytes(after, 65, 300), bytes(before, 65, 300));
}

TEST(PresetSlotBytes, NamesAreWindows1252OfNineBytes) {
    // A name written as UTF-8 once shifted the fixed fields.
    const std::string after = presets::withPreset(numberedBlock(), 2, "ÑANDÚ€☃LONGER", "981");
    // Ñ, Ú and € become the single bytes D1, DA and 80. ☃ has no Windows-1252 byte and becomes
    // '?'. The name is then cut to nine bytes, leaving "LO" of "LONGER".
    EXPECT_EQ(bytes(after, 33, 48), "-\xD1"
                                    "AND\xDA\x80?LO-981  ");
    EXPECT_EQ(presets::presetSlotOf(after, 2).name, "ÑANDÚ€?LO");
    // A UTF-8 lead byte with nothing after it, and a byte that cannot start a sequence, each turn
    // into one '?'.
    EXPECT_EQ(platform::utf8ToWindows1252("a\xC3"), "a?");
    EXPECT_EQ(platform::utf8ToWindows1252("\xFF\x41"), "?A");
}

TEST(PresetSlotBytes, DeleteBlanksNameAndFieldAndKeepsTheDashes) {
    const std::string before = presets::withPreset(numberedBlock(), 5, "RADIO", "981");
    const std::string after = presets::withoutPreset(before, 5);
    EXPECT_EQ(bytes(after, 81, 81), "-");
    EXPECT_EQ(bytes(after, 82, 90), std::string(9, ' '));
    EXPECT_EQ(bytes(after, 91, 91), "-");
    EXPECT_EQ(bytes(after, 92, 96), std::string(5, ' '));
    EXPECT_EQ(bytes(after, 97, 300), bytes(before, 97, 300));
    // Slots 0 and 17 lie outside the block's slots, and the text comes back unchanged.
    for (int outside : {0, 17})
        EXPECT_EQ(presets::withPreset(before, outside, "X", "981"), before);
}

TEST(PresetFileText, BytesPastTheBlockAreKept) {
    const std::string block = presets::withPreset(numberedBlock(), 1, "X", "981");
    // The new block replaces only the first 300 bytes. The CR LF and the control byte after the
    // block are kept exactly, while a file that is too short, or absent, yields just the block.
    EXPECT_EQ(presets::presetFileText(numberedBlock() + "tail\r\n\x01", block), block + "tail\r\n\x01");
    EXPECT_EQ(presets::presetFileText(std::string("short"), block), block);
    EXPECT_EQ(presets::presetFileText(std::nullopt, block), block);
}

} // namespace
