// The driver's data files.
#include "driver/data_files.h"

#include "driver/date_time.h"
#include "driver/unit_frame.h"
#include "platform/files.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// Only the LF splits lines when reading; the CR left in a line is white space to takeNumber, or
// ends the number before it.
constexpr char LineEnd[] = "\r\n";

// The vector's slots a per-frequency file carries, in file order (SlotUnused is never written).
constexpr std::array<MeasurementSlot, 16> FileSlots{
    SlotModulation, SlotAudioLeft, SlotAudioRight, SlotPhase,          SlotPower,           SlotPilotError,
    SlotPilotLevel, SlotNoiseLeft, SlotNoiseRight, SlotSeparationLeft, SlotSeparationRight, SlotDistortion,
    SlotDeviation,  SlotField,     SlotResidual,   SlotPeaks};

// These are the six characters isspace accepts in the C locale, so skipping does not depend on the
// process locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The number at the start of `text` after white space, as scanf's "%f" reads
// it in the C locale; `text` moves past it. Nothing when there is no number.
std::optional<float> takeNumber(std::string_view& text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at]))
        ++at;
    // from_chars takes a minus sign but not a plus sign.
    if (at + 1 < text.size() && text[at] == '+' && text[at + 1] != '-')
        ++at;
    // On failure `text` is left as it was, white space included.
    float value = 0;
    // from_chars always uses '.' as the decimal point; "  87.5 dB" gives 87.5 and leaves " dB" in
    // `text`.
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (ec != std::errc())
        return std::nullopt;
    // `end` points into the same buffer, so its distance from data() counts everything consumed,
    // white space and sign included.
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// atof: the leading number, 0 when there is none.
float leadingNumber(std::string_view text) {
    // A line "-29\r\n" gives -29; an empty or non-numeric line gives 0.
    return takeNumber(text).value_or(0.0f);
}

// Reads lines as fgets does with a 100-byte buffer: through the line end, or
// 99 characters of a longer line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // A line of 250 characters and its LF comes back as pieces of 99, 99 and 53 bytes, and each
    // piece counts as a line to the callers; an empty remainder ends the reading.
    std::optional<std::string_view> next() {
        if (text_.empty())
            return std::nullopt;
        const std::size_t newline = text_.find('\n');
        const std::size_t length =
            std::min(newline == std::string_view::npos ? text_.size() : newline + 1, std::size_t{99});
        const std::string_view line = text_.substr(0, length);
        text_.remove_prefix(length);
        return line;
    }

    // readFrequencyFile parses the response points from this remainder as free text, across line
    // ends.
    std::string_view rest() const { return text_; }

private:
    std::string_view text_;
};

// The hour summary block of the file mode: nine lines and an empty one.
std::string summaryBlock(const DriverState& state) {
    std::string out;
    for (float value : hourSummary(state.hourStatistics, state.tunerModeCopy))
        out += formatNumber(value) + LineEnd;
    return out + LineEnd;
}

// The frequency value is written scaled by 0.1 and the level as an integer: {981, -120} gives
// "98.1 -120".
std::string pointLine(const RespFrec& point) {
    return formatNumber(static_cast<float>(point.frequency) * 0.1f) + " " + std::to_string(point.level) +
           LineEnd;
}

} // namespace

std::string formatNumber(float value) {
    char text[32];
    // to_chars ignores the locale; the float is widened to double first, as printf's argument
    // promotion does.
    const auto result =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

std::int32_t truncateToInt32(float value) {
    constexpr float limit = 2147483648.0f;
    // The negated test also catches NaN, for which every comparison is false; 2147483648 is exact
    // in float, so the upper bound is strict.
    if (!(value >= -limit && value < limit))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::string frequencyFileName(const std::string& dataDir, std::uint32_t frequencyKHz,
                              std::int32_t tunerMode) {
    char name[32];
    // Only the tens digit of the remainder is kept: 98155 kHz gives "0981.5.dat".
    if (tunerMode == TunerAM)
        std::snprintf(name, sizeof name, "A%04u.dat", frequencyKHz);
    else if (frequencyKHz % 100 == 0)
        std::snprintf(name, sizeof name, "%04u.dat", frequencyKHz / 100);
    else
        std::snprintf(name, sizeof name, "%04u.%u.dat", frequencyKHz / 100, frequencyKHz % 100 / 10);
    return dataDir + name;
}

std::string dailyLogName(const std::string& dataDir, std::int32_t dateCode, std::int32_t tunerMode) {
    char name[40];
    // Code 752992 splits as 752992 / 372 = 2024, 752992 / 31 % 12 + 1 = 3 and 752992 % 31 + 1 = 3,
    // giving "20240303".
    std::snprintf(name, sizeof name, "%04d%02d%02d.%s", dateCode / 372, dateCode / 31 % 12 + 1,
                  dateCode % 31 + 1, tunerMode == TunerAM ? "lga" : "log");
    return dataDir + name;
}

std::array<float, 9> hourSummary(const HourStatistics& s, std::int32_t tunerMode) {
    // Sums are divided by the sample count; the highest values and the counts are written as they
    // stand.
    const auto mean = [&](float sum) { return s[HourSamples] == 0.0f ? 0.0f : sum / s[HourSamples]; };
    const bool am = tunerMode == TunerAM;
    return {s[HourHighestModulation],
            am ? s[HourRightSum] : mean(s[HourLeftSum]),
            am ? s[HourRightSum] : mean(s[HourRightSum]),
            mean(s[HourPhaseSum]),
            mean(s[HourPowerSum]),
            s[HourHighestPower],
            s[HourOverModulated] / 60.0f,
            s[HourSilences],
            s[HourInversions]};
}

void writeHourSummary(const DriverState& state, const std::string& path, SummaryMode mode) {
    // Returning before resolvePath leaves the file untouched, so an empty hour neither creates nor
    // truncates it.
    if (state.hourStatistics[HourSamples] == 0.0f)
        return;
    const std::string file = platform::resolvePath(path);
    if (mode == SummaryMode::File) {
        platform::writeFileAtomicOrInPlace(file, summaryBlock(state));
        return;
    }
    // TimeOfDay() / 360000 is the hour of day: 15:42 gives 15.
    std::string line = std::to_string(TimeOfDay() / 360000) + " ";
    for (float value : hourSummary(state.hourStatistics, state.tunerModeCopy))
        line += formatNumber(value) + " ";
    // Each value keeps its trailing blank, so the line ends with a blank before the CR LF.
    line += LineEnd;
    // Where it can be, the log is rewritten whole with the line added: a kill can cut a plain append
    // where the line crosses a page of the file.
    platform::appendToFile(file, line);
}

void saveFrequencyFile(DriverState& state, std::int32_t kind) {
    if (state.currentFrequency == 0)
        return;
    const std::string name = frequencyFileName(state.dataDir, state.currentFrequency, state.tunerModeCopy);
    // Reading the file first fills storedValues and filePoints, which the merge and the kept slots
    // below use; a missing file gives the defaults.
    readFrequencyFile(state, name);

    MeasurementVector& v = state.measurementVector;
    const auto& stored = state.storedValues;
    // Noise keeps the lower value: a live -40 against a stored -29 stays -40, while a live -20
    // becomes -29. A NaN live value also takes the stored one.
    for (std::size_t i : {SlotNoiseLeft, SlotNoiseRight})
        if (!(v[i] < stored[i]))
            v[i] = stored[i];
    for (std::size_t i : {SlotSeparationLeft, SlotSeparationRight, SlotDistortion})
        if (!(v[i] > stored[i]))
            v[i] = stored[i];
    if (kind == ResetNoise)
        v[SlotNoiseLeft] = v[SlotNoiseRight] = 0;
    else if (kind == ResetSeparation)
        v[SlotSeparationLeft] = v[SlotSeparationRight] = 0;
    else if (kind == ResetDistortion)
        v[SlotDistortion] = 0;

    // Fresh values go in for the quantity just reset; the file's own stay for the others.
    const auto fresh = [kind](std::size_t i) {
        // A plain save (kind 0) writes every live value.
        if (kind == 0)
            return true;
        if (i == SlotNoiseLeft || i == SlotNoiseRight)
            return kind == ResetNoise;
        if (i == SlotSeparationLeft || i == SlotSeparationRight)
            return kind == ResetSeparation;
        if (i == SlotDistortion)
            return kind == ResetDistortion;
        return true;
    };
    // The layout is the ten summary lines, the sixteen FileSlots values, an empty line, then eight
    // response points; readFrequencyFile skips the same ten lines.
    std::string out = summaryBlock(state);
    for (std::size_t i : FileSlots)
        out += formatNumber(fresh(i) ? v[i] : stored[i]) + LineEnd;
    out += LineEnd;
    // A response read on this frequency comes from lastRespFrec; otherwise the points just read
    // back from the file are copied unchanged.
    const bool measuredHere = state.respFrecFrequency == state.currentFrequency;
    for (const RespFrec& point : measuredHere ? state.lastRespFrec : state.filePoints)
        out += pointLine(point);

    // respFrecFrequency is cleared only after a successful write, so after a failed write the next
    // save writes the fresh response again.
    if (platform::writeFileAtomicOrInPlace(platform::resolvePath(name), out) && measuredHere)
        state.respFrecFrequency = 0;
}

void readFrequencyFile(DriverState& state, const std::string& name) {
    state.storedValues.fill(0.0f);
    state.storedValues[SlotNoiseLeft] = state.storedValues[SlotNoiseRight] = -29.0f;
    state.filePoints.fill(RespFrec{0, 0});

    const auto text = platform::readWholeFile(platform::resolvePath(name));
    if (!text)
        return;
    LineReader lines(*text);
    // A summary line longer than 99 characters counts as more than one of the ten.
    for (int skipped = 0; skipped < 10 && lines.next(); ++skipped) {
    }
    for (std::size_t i : FileSlots) {
        const auto line = lines.next();
        if (!line)
            break;
        // A line with no number stores 0, not the default.
        state.storedValues[i] = leadingNumber(*line);
    }
    // The points are read as a stream of numbers, so their line breaks do not matter. A point
    // missing its level ends the reading and leaves the rest at 0 0.
    std::string_view rest = lines.rest();
    for (RespFrec& point : state.filePoints) {
        const auto frequency = takeNumber(rest);
        const auto level = frequency ? takeNumber(rest) : std::nullopt;
        if (!level)
            break;
        // "98.1" read back becomes 98.1 × 10, truncated to 981.
        point = RespFrec{truncateToInt32(*frequency * 10.0f), truncateToInt32(*level)};
    }
}
