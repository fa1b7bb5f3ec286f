// What a retune reads for the tuned frequency: stored results and switches.
#include "analyzer/main/stored_results.h"

#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"

#include <cmath>
#include <cstdint>

namespace retune {

// Numbers below 1000 get a leading "0", so 981 gives "0981.dat" and 1000 gives "1000.dat"; the
// extension is appended as given.
std::string frequencyFileName(double tunedFrequency, std::string_view extension) {
    return (tunedFrequency < 1000 ? "0" : "") + numberText(tunedFrequency) + std::string(extension);
}

StoredResults storedResultsOf(const std::optional<std::string>& text) {
    if (!text)
        return {};
    const std::vector<std::string> lines = settings::splitLines(*text);
    if (lines.size() < 22)
        return {};
    return StoredResults{lines[17], lines[18], numberText(std::floor(leadingNumber(lines[19]))),
                         numberText(std::floor(leadingNumber(lines[20]))),
                         numberText(leadingNumber(lines[21]) * 100)};
}

std::int32_t switchOf(std::string_view line, std::int32_t fallback) {
    if (numberStartOf(line) != NumberStart::Digit)
        return fallback;
    // A leading number beyond the int32 range falls back instead of overflowing the cast.
    const double value = std::nearbyint(leadingNumber(line));
    if (value < INT32_MIN || value > INT32_MAX)
        return fallback;
    return static_cast<std::int32_t>(value);
}

} // namespace retune
