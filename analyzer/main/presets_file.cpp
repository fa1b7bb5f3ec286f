#include "analyzer/main/presets_file.h"

#include "analyzer/main/settings_files.h"
#include "platform/windows_1252.h"

namespace presets {
namespace {

constexpr std::size_t SlotSize = 16;
constexpr std::size_t NameOffset = 1;
constexpr std::size_t NameSize = 9;
constexpr std::size_t FieldOffset = 11;
constexpr std::size_t FieldSize = 5;

// The whole number the field holds: blanks around digits, nothing else.
std::optional<int> wholeNumberOf(std::string_view field) {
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

} // namespace

std::string presetBlockOf(const std::optional<std::string>& text) {
    std::string block = text ? text->substr(0, BlockSize) : std::string();
    block.resize(BlockSize, ' ');
    return block;
}

PresetSlot presetSlotOf(std::string_view block, int n) {
    if (n < 1 || n > PresetCount || block.size() < BlockSize)
        return PresetSlot{std::string(NameSize, ' '), std::string(FieldSize, ' ')};
    const std::string_view slot = block.substr(static_cast<std::size_t>(n) * SlotSize, SlotSize);
    return PresetSlot{platform::windows1252ToUtf8(slot.substr(NameOffset, NameSize)),
                      std::string(slot.substr(FieldOffset, FieldSize))};
}

std::optional<PresetFrequency> presetFrequencyOf(std::string_view field) {
    const std::optional<int> value = wholeNumberOf(field);
    if (!value)
        return std::nullopt;
    if (*value >= 875 && *value <= 1080)
        return PresetFrequency{*value, false};
    if (*value >= 8755 && *value <= 10805)
        return PresetFrequency{*value / 10, true};
    return std::nullopt;
}

std::string readPresetBlock() {
    return presetBlockOf(settings::readFile(VirtualDatFile));
}

} // namespace presets
