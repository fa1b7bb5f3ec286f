// The presets file "virtual.dat".
#include "analyzer/main/presets_file.h"

#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "platform/windows_1252.h"

namespace presets {
namespace {

// Slot n starts at byte n*16, so slot 16 ends at byte 272, inside the 300-byte block. withPreset
// writes "-" at offsets 0 and 10, between the name (1 to 9) and the field (11 to 15).
constexpr std::size_t SlotSize = 16;
constexpr std::size_t NameOffset = 1;
constexpr std::size_t NameSize = 9;
constexpr std::size_t FieldOffset = 11;
constexpr std::size_t FieldSize = 5;

// The whole number the field holds: blanks around digits, nothing else.
std::optional<int> wholeNumberOf(std::string_view field) {
    // Blanks may surround the digits but not separate them: "  981" gives 981, " 9 8" gives none,
    // and five blanks give none.
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t last = field.find_last_not_of(' ');
    int value = 0;
    for (std::size_t i = first; i <= last; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return std::nullopt;
        value = value * 10 + (field[i] - '0');
    }
    return value;
}

// "981" as "98.1", "1015" as "101.5".
std::string tenthsMhzText(int tenths) {
    // Needs at least two digits; the point goes before the last digit. Every caller passes 100 or
    // more.
    const std::string digits = std::to_string(tenths);
    return digits.substr(0, digits.size() - 1) + "." + digits.back();
}

bool allDigits(std::string_view text) {
    // An empty text is not all digits, so "98." is rejected.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Cuts the text to size or pads it with blanks: ("AB", 5) gives "AB   ".
std::string fitted(std::string_view text, std::size_t size) {
    std::string out(text.substr(0, size));
    out.resize(size, ' ');
    return out;
}

} // namespace

std::string presetMhzText(std::string_view field) {
    const std::optional<PresetFrequency> f = presetFrequencyOf(field);
    if (!f)
        return {};
    // The field "9815" reads as whole 981 with the half step, giving "98.1" plus "5", which is
    // "98.15".
    return tenthsMhzText(f->whole) + (f->half ? "5" : "");
}

std::string tunedMhzText(std::string_view tenths) {
    const double value = leadingNumber(tenths);
    const int whole = static_cast<int>(value);
    if (whole < 100)
        return {};
    // "981.5" gives whole 981 and a fraction of 0.5, so the result is "98.15". "981.2" stays
    // "98.1". Values below 100 give an empty text.
    return tenthsMhzText(whole) + (value - whole >= 0.25 ? "5" : "");
}

std::optional<std::string> presetFieldOfTyped(std::string_view typed) {
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    typed = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    int tenths = 0;
    bool half = false;
    const std::size_t point = typed.find('.');
    if (point == std::string_view::npos) {
        if (!allDigits(typed) || typed.size() > 5)
            return std::nullopt;
        // Worked cases: "9815" is four digits above 8700 ending in 5, so it becomes half-step 981.
        // "1015" is not above 8700, so it stays 1015 tenths. "98" becomes 980. "10155" becomes
        // half-step 1015.
        const int value = std::stoi(std::string(typed));
        // Four digits ending in 5 above 8700 and five digits ending in 5
        // are hundredths of MHz; otherwise tenths, or whole MHz when short.
        if ((typed.size() == 4 && value > 8700 && typed[3] == '5') ||
            (typed.size() == 5 && typed[4] == '5')) {
            half = true;
            tenths = value / 10;
        } else {
            tenths = value > 874 ? value : value * 10;
        }
    } else {
        const std::string_view whole = typed.substr(0, point);
        const std::string_view decimals = typed.substr(point + 1);
        if (!allDigits(whole) || whole.size() > 3 || !allDigits(decimals) || decimals.size() > 2 ||
            (decimals.size() == 2 && decimals[1] != '5'))
            return std::nullopt;
        // "98.15" gives whole 98 and decimals "15": the half step is set and tenths are 98*10 + 1
        // = 981.
        half = decimals.size() == 2;
        tenths = std::stoi(std::string(whole)) * 10 + (decimals[0] - '0');
    }
    // The range is checked before the half step is added, so "108.05" is accepted as "10805", the
    // top of presetFrequencyOf's upper range.
    if (tenths < 875 || tenths > 1080)
        return std::nullopt;
    return half ? std::to_string(tenths) + "5" : std::to_string(tenths);
}

std::string withPreset(std::string block, int n, std::string_view nameUtf8, std::string_view field) {
    if (n < 1 || n > PresetCount || block.size() < BlockSize)
        return block;
    // The new slot is exactly 16 bytes ("-" + 9 + "-" + 5), so the block keeps its length.
    const std::size_t at = static_cast<std::size_t>(n) * SlotSize;
    const std::string slot =
        "-" + fitted(platform::utf8ToWindows1252(nameUtf8), NameSize) + "-" + fitted(field, FieldSize);
    block.replace(at, SlotSize, slot);
    return block;
}

std::string withoutPreset(std::string block, int n) {
    // A blank name and field pad to nine and five blanks, which is the empty-slot mark.
    return withPreset(std::move(block), n, "", "");
}

std::string presetFileText(const std::optional<std::string>& text, std::string_view block) {
    // When the existing file is no longer than the block, the block alone becomes the file text.
    std::string out(block.substr(0, BlockSize));
    if (text && text->size() > BlockSize)
        out += text->substr(BlockSize);
    return out;
}

std::string presetBlockOf(const std::optional<std::string>& text) {
    // A missing file gives 300 blanks, so every slot reads empty.
    std::string block = text ? text->substr(0, BlockSize) : std::string();
    block.resize(BlockSize, ' ');
    return block;
}

PresetSlot presetSlotOf(std::string_view block, int n) {
    if (n < 1 || n > PresetCount || block.size() < BlockSize)
        return PresetSlot{std::string(NameSize, ' '), std::string(FieldSize, ' ')};
    const std::string_view slot = block.substr(static_cast<std::size_t>(n) * SlotSize, SlotSize);
    // Only the name is converted to UTF-8; the field is returned byte for byte for the empty-slot
    // test.
    return PresetSlot{platform::windows1252ToUtf8(slot.substr(NameOffset, NameSize)),
                      std::string(slot.substr(FieldOffset, FieldSize))};
}

std::optional<PresetFrequency> presetFrequencyOf(std::string_view field) {
    const std::optional<int> value = wholeNumberOf(field);
    if (!value)
        return std::nullopt;
    // The two ranges tell tenths from hundredths: "1015" gives 1015 with no half step, "9815"
    // gives 981 with the half step, and "5000" gives none.
    if (*value >= 875 && *value <= 1080)
        return PresetFrequency{*value, false};
    if (*value >= 8755 && *value <= 10805)
        return PresetFrequency{*value / 10, true};
    return std::nullopt;
}

std::string readPresetBlock() {
    return presetBlockOf(settings::readFile(VirtualDatFile));
}

bool writePresetBlock(std::string_view block) {
    // The current file is read again so that bytes past the block survive the write.
    return settings::replaceFile(VirtualDatFile, presetFileText(settings::readFile(VirtualDatFile), block));
}

} // namespace presets
