#pragma once
// The frequency keyed on the keypad tuner: 3 or 4 digits in tenths of MHz
// (981, 1005), or with the 50 kHz half step 4 digits above 8700 ending in
// 5 (9815) or 5 digits ending in 5 (10015), in hundredths of MHz.
#include <optional>
#include <string_view>

namespace keypad {

struct KeyedFrequency {
    int whole = 0; // tenths of MHz, 875 to 1080
    bool half = false;
};

// None for a code outside 87.5 to 108.0 MHz (with or without the half
// step), and for an empty one.
std::optional<KeyedFrequency> keyedFrequencyOf(std::string_view code);

} // namespace keypad
