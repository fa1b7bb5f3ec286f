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

// The MHz text of a slot's field as the presets editor shows it: 981 gives
// "98.1", 1015 "101.5", 9815 "98.15"; empty for an empty or unreadable field.
std::string presetMhzText(std::string_view field);
// The MHz text of a tuned frequency in tenths of MHz, "981" or "981.5" as
// the station record holds it: "98.1", "98.15".
std::string tunedMhzText(std::string_view tenths);

// The field a typed frequency is stored as: "98.1" or "981" give "981",
// "98.15" or "9815" give "9815", "101.5" or "1015" give "1015". None for a
// text of another form (98.12, 98,1, letters) and for a frequency outside
// 87.5 to 108.0 MHz before its half step.
std::optional<std::string> presetFieldOfTyped(std::string_view typed);

// Slot n (1 to 16) of the block holding a name and a field: "-", the name
// in Windows-1252, exactly 9 bytes ("?" for what the code page lacks,
// blanks after it), "-", the field and blanks to 5. Every other byte kept.
std::string withPreset(std::string block, int n, std::string_view nameUtf8, std::string_view field);
// Slot n emptied: "-", 9 blanks, "-", 5 blanks.
std::string withoutPreset(std::string block, int n);

// The file text with its first 300 bytes replaced by the block and every
// byte after them kept.
std::string presetFileText(const std::optional<std::string>& text, std::string_view block);

// The block of "virtual.dat" in the working folder; never creates the file.
std::string readPresetBlock();
// Writes the block in place, through a temporary file; false when the file
// could not be written (it is then as it was).
bool writePresetBlock(std::string_view block);

} // namespace presets
