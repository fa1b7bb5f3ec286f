// The keypad tuner's frequency codes.
#include "analyzer/main/keypad_code.h"

#include "analyzer/main/program_state.h"

namespace keypad {

std::optional<KeyedFrequency> keyedFrequencyOf(std::string_view code) {
    std::string_view t = code;
    bool half = false;
    // A four-digit code above 8700 ending in 5 loses its last digit and takes the half step: 9815
    // becomes 981 plus a half, while 1005 stays whole as 100.5 MHz.
    if (t.size() == 4 && leadingNumber(t) > 8700 && t[3] == '5') {
        t = t.substr(0, 3);
        half = true;
    } else if (t.size() == 5 && t[4] == '5') {
        t = t.substr(0, 4);
        half = true;
    }
    const double v = leadingNumber(t);
    // The range check runs on the tenths left after the half digit is dropped, so 10805 passes as
    // 1080 with the half flag.
    if (v < 875 || v > 1080)
        return std::nullopt;
    return KeyedFrequency{static_cast<int>(v), half};
}

} // namespace keypad
