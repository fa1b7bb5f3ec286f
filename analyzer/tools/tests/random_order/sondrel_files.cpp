// The rules by which the random-order runs find an analyzer file that does not read back whole.
#include "analyzer/tools/tests/random_order/sondrel_files.h"

#include "analyzer/main/frequency_response.h"
#include "analyzer/main/presets_file.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/tools/band_grid.h"
#include "analyzer/tools/session_file.h"
#include "analyzer/tools/session_sweep_file.h"
#include "analyzer/tools/zoom_run.h"
#include "testing/random_order/whole_files.h"

#include <QString>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using random_order::FileRule;
using random_order::textFileFault;

// A block shorter than BlockSize fails at once. Otherwise each preset slot's frequency field must
// be five spaces, an empty slot, or parse as a frequency.
std::string presetsFault(const std::string& text) {
    if (text.size() < presets::BlockSize)
        return std::to_string(text.size()) + " bytes where the 300 of the presets belong";
    for (int n = 1; n <= presets::PresetCount; ++n) {
        const presets::PresetSlot slot = presets::presetSlotOf(text, n);
        if (slot.field != "     " && !presets::presetFrequencyOf(slot.field))
            return "preset " + std::to_string(n) + " holds the frequency field \"" + slot.field + "\"";
    }
    return {};
}

// The spectrum must parse and carry exactly as many levels as its point count states before the
// general text check runs.
std::string zoomSpectrumFault(const std::string& text) {
    const std::optional<zoom_run::Stored> stored = zoom_run::parse(text);
    if (!stored)
        return "the view cannot draw it";
    if (static_cast<int>(stored->levels.size()) != stored->points)
        return std::to_string(stored->levels.size()) + " levels where " + std::to_string(stored->points) +
               " points belong";
    return textFileFault(text, 4);
}

std::string sessionSpectrumFault(const std::string& text) {
    if (!parseSessionSpectrum(text))
        return "its three leading lines are not numbers";
    return textFileFault(text, 4);
}

// Decoding fills a scratch table only to learn whether the bytes hold one header and one whole
// table.
std::string sessionFault(const std::string& bytes) {
    DensityCounts table{};
    return decodeSession(bytes, table) ? std::string() : "it is not one header and one whole table";
}

// A level that does not read counts as absent, as does a short file; the message counts only the
// levels that did read.
std::string scanFault(const std::string& text) {
    const auto levels = scanFileLevels(text);
    const auto empty = std::count(levels.begin(), levels.end(), std::nullopt);
    if (static_cast<int>(levels.size()) < ScanFileLines || empty > 0)
        return std::to_string(levels.size() - static_cast<std::size_t>(empty)) + " levels where " +
               std::to_string(ScanFileLines) + " belong";
    return textFileFault(text, ScanFileLines);
}

// Built once on first use, each rule pairs a file-name pattern with its check. A name such as
// 0985.res or 0981.5.spc, four digits and an optional tenth, is read back, while 985.res or
// 09855.spc is not.
const std::vector<FileRule>& folderRules() {
    static const std::vector<FileRule> rules{
        {std::regex("qm-40\\.dat"),
         [](const auto& t) { return textFileFault(t, settings::Qm40DatLineCount); }},
        {std::regex("qm-res\\.dat"), [](const auto& t) { return textFileFault(t, 3); }},
        {std::regex("virtual\\.dat"), presetsFault},
        {std::regex("scan\\.dat"), scanFault},
        random_order::frequencyFileRule(),
        {std::regex("\\d{4}(\\.\\d)?\\.res"),
         [](const std::string& t) {
             // A response file the chart cannot parse fails before the 16-line check.
             return response::responseFileOf(t) ? textFileFault(t, 16) : "the chart cannot read its 16 lines";
         }},
        {std::regex("\\d{4}(\\.\\d)?\\.spc"), zoomSpectrumFault},
    };
    return rules;
}

// Applied only inside the sessions' folder, where any name with these extensions is a session.
const std::vector<FileRule>& sessionRules() {
    static const std::vector<FileRule> rules{
        {std::regex(".*\\.3ds"), sessionFault},
        {std::regex(".*\\.spc"), sessionSpectrumFault},
    };
    return rules;
}

} // namespace

// Files in the folder itself are checked first, and the first fault found is returned. Only when
// there is none is a subfolder named logs, in any letter case, checked with the session rules, and
// the first such folder found decides.
std::string brokenSondrelFile(const std::string& folder) {
    if (std::string broken = random_order::brokenFile(folder, folderRules()); !broken.empty())
        return broken;
    // The sessions' folder, in whatever letter case it was made.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_directory() &&
            QString::fromStdString(entry.path().filename().string()).toLower() == "logs")
            return random_order::brokenFile(entry.path().string(), sessionRules());
    return {};
}
