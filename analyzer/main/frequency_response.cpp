// The frequency response: the unit's points, the NNNN.res and NNNN.spc files, the chart rows.
#include "analyzer/main/frequency_response.h"

#include "analyzer/main/graph_plotter.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/stored_results.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace response {

namespace {

// Kept as a double so the clamp in toInt16 works without narrowing.
constexpr double Int16Max = std::numeric_limits<std::int16_t>::max();

// A whole number alone on its line, blanks around it allowed.
std::optional<std::int32_t> wholeNumber(std::string_view line) {
    // Only spaces are trimmed; an empty or all-space line gives npos and no number.
    const std::size_t first = line.find_first_not_of(' ');
    const std::size_t last = line.find_last_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    std::string_view digits = line.substr(first, last - first + 1);
    // from_chars takes a leading '-' but not '+'. " +12 " gives 12, while a lone "+" leaves
    // nothing and fails.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing text or overflow fails: "12a" and "3000000000" both give no number.
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::int16_t toInt16(double value) {
    // Clamped to -32768..32767 and then rounded half to even: 2.5 gives 2, 40000 gives 32767.
    return static_cast<std::int16_t>(roundHalfEven(std::clamp(value, -Int16Max - 1, Int16Max)));
}

} // namespace

Points pointsOf(const std::array<std::int32_t, 16>& outputs) {
    Points points;
    for (std::size_t k = 0; k < points.size(); ++k)
        points[k] = Point{outputs[2 * k], outputs[2 * k + 1]};
    return points;
}

int pointCount(const Points& points) {
    // Counts every nonzero frequency, wherever it stands among the eight.
    return static_cast<int>(
        std::count_if(points.begin(), points.end(), [](const Point& p) { return p.frequency != 0; }));
}

double chartValue(std::int32_t level) {
    // Level -35 (tenths) gives -3.5 + 15 = 11.5.
    return level / 10.0 + 15;
}

std::vector<Row> chartRows(const Points& points) {
    std::vector<Row> rows;
    // The loop runs over bands, so rows follow band order whatever the point order. Two points at
    // 1000 Hz give two rows, and only the second is labelled "1K".
    for (int band = 0; band < BandCount; ++band) {
        const std::size_t first = rows.size();
        for (const Point& p : points)
            if (p.frequency == BandFrequencies[band])
                rows.push_back(Row{chartValue(p.level), {}});
        if (rows.size() > first)
            rows.back().label = BandLabels[band];
    }
    return rows;
}

std::string responseFileName(const std::string& frequencyText) {
    return retune::frequencyFileName(leadingNumber(frequencyText), ".res");
}

std::string spectrumFileName(const std::string& frequencyText) {
    return retune::frequencyFileName(leadingNumber(frequencyText), ".spc");
}

std::string responseFileText(const Points& points) {
    // Levels come first, then frequencies, the order responseFileOf reads back.
    std::vector<std::string> lines;
    for (const Point& p : points)
        lines.push_back(std::to_string(p.level));
    for (const Point& p : points)
        lines.push_back(std::to_string(p.frequency));
    return settings::joinLines(lines);
}

std::optional<Points> responseFileOf(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    const std::vector<std::string> lines = settings::splitLines(*text);
    // Lines after the sixteenth are ignored.
    if (lines.size() < 16)
        return std::nullopt;
    Points points;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const auto level = wholeNumber(lines[k]);
        // Level k stands on line k and its frequency on line k + 8.
        const auto frequency = wholeNumber(lines[k + 8]);
        if (!level || !frequency)
            return std::nullopt;
        points[k] = Point{*frequency, *level};
    }
    return points;
}

std::optional<Spectrum> spectrumFileOf(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    const std::vector<std::string> lines = settings::splitLines(*text);
    if (lines.empty() || numberStartOf(lines[0]) == NumberStart::None)
        return std::nullopt;
    const double count = leadingNumber(lines[0]);
    // Range is checked before rounding: 0.4 is rejected here, and 1.5 becomes 2.
    if (count < 0.5 || count > Int16Max)
        return std::nullopt;
    Spectrum spectrum;
    spectrum.count = toInt16(count);
    // A count of 0.5 passes the range check but rounds half to even to 0, so it is rejected here.
    if (spectrum.count < 1)
        return std::nullopt;
    for (std::size_t i = 3; i < lines.size() && spectrum.levels.size() < std::size_t(spectrum.count); ++i)
        spectrum.levels.push_back(toInt16(leadingNumber(lines[i])));
    return spectrum;
}

} // namespace response
