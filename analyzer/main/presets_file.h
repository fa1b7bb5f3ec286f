#pragma once
// The presets file "virtual.dat" as the tuning panel reads it: one block of
// 300 characters, Windows-1252, in 17 slots of 16 (slot 0 and the presets 1
// to 16). In a slot the station name is the 9 characters from its second,
// the frequency field the 5 from its twelfth; five blanks mark an empty
// slot. The field holds tenths of MHz below 8755 and, for a frequency with
// a 50 kHz half step, hundredths of MHz from 8755 on.
#include <optional>
#include <string>
#include <string_view>

namespace presets {

inline constexpr char VirtualDatFile[] = "virtual.dat";
inline constexpr std::size_t BlockSize = 300;
inline constexpr int PresetCount = 16;

// The block as read from the file text: what the file lacks reads as
// blanks, bytes past the block are not read.
std::string presetBlockOf(const std::optional<std::string>& text);

struct PresetSlot {
    std::string name;  // UTF-8
    std::string field; // the five characters as stored
};
// Slot n of the block; a slot outside 1 to 16 reads empty.
PresetSlot presetSlotOf(std::string_view block, int n);

// The frequency of a slot's field: tenths of MHz, and whether the half step
// follows. None for an empty slot and for a field that is not a whole
// number within 875 to 1080 or 8755 to 10805.
struct PresetFrequency {
    int whole = 0;
    bool half = false;
};
std::optional<PresetFrequency> presetFrequencyOf(std::string_view field);

// The block of "virtual.dat" in the working folder; never creates the file.
std::string readPresetBlock();

} // namespace presets
