// Random-order runs: whether the program's files read back whole.
#include "testing/random_order/whole_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace random_order {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string text) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// 9 summary values, an empty line, 16 values, an empty line and 8 points: 9 + 1 + 16 + 1 + 8 = 35.
constexpr std::size_t FrequencyFileLines = 35;

} // namespace

std::string textFileFault(const std::string& text, std::size_t lines) {
    // A text shorter than two bytes, including an empty file, counts as cut short.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
        return "its last line has no CR LF: it was cut short";
    // Each line ends in LF, so counting '\n' counts lines; more than `lines` is allowed.
    const auto count = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (count < lines)
        return std::to_string(count) + " lines where " + std::to_string(lines) + " belong";
    return {};
}

FileRule frequencyFileRule() {
    // regex_match must match the whole lower-cased name: "0981.5.dat" and "a0530.dat" match,
    // "0985.dat.bak" doesn't.
    return {std::regex("a?\\d{4}(\\.\\d)?\\.dat"),
            [](const std::string& text) { return textFileFault(text, FrequencyFileLines); }};
}

std::string brokenFile(const std::string& folder, const std::vector<FileRule>& rules) {
    std::error_code error;
    // With the error_code form, a missing or unreadable folder yields no entries, so the result is
    // empty.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = lower(entry.path().filename().string());
        for (const FileRule& rule : rules) {
            if (!std::regex_match(name, rule.name))
                continue;
            // The search stops at the first fault, and directory order decides which file is
            // reported. A file whose name fits several rules is read once for each of them.
            if (const std::string fault = rule.fault(contents(entry.path())); !fault.empty())
                return "a file does not read back whole\n\"" + entry.path().filename().string() +
                       "\": " + fault;
        }
    }
    return {};
}

} // namespace random_order
