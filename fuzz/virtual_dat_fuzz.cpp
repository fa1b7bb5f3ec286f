// The presets file "virtual.dat": its block, each slot's name and frequency
// field as the tuning panel and the presets editor read them, and a save of
// one slot into the file as it stands.
#include "analyzer/main/presets_file.h"
#include "fuzz/fuzz_input.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    const std::string block = presets::presetBlockOf(text);
    fuzz::check(block.size() == presets::BlockSize, "a block of 300 bytes");

    for (int n = 0; n <= presets::PresetCount + 1; ++n) {
        const presets::PresetSlot slot = presets::presetSlotOf(block, n);
        presets::presetFrequencyOf(slot.field);
        presets::presetMhzText(slot.field);
        presets::tunedMhzText(slot.field);
        presets::presetFieldOfTyped(slot.field);
        if (n >= 1 && n <= presets::PresetCount) {
            const std::string saved = presets::withPreset(block, n, slot.name, "981");
            fuzz::check(saved.size() == presets::BlockSize, "a saved block keeps its size");
            fuzz::check(presets::presetSlotOf(saved, n).field.rfind("981", 0) == 0,
                        "the saved field reads back");
        }
    }
    const std::string file = presets::presetFileText(text, block);
    fuzz::check(file.size() == std::max(text.size(), presets::BlockSize), "every byte after the block kept");
    return 0;
}
