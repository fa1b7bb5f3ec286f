// The spectrum analyzer's last-sweep file beside a session.
#include "analyzer/tools/session_sweep_file.h"

#include "analyzer/main/program_state.h"

#include <charconv>
#include <cmath>

namespace {

// spectrumFileName compares a name's tail with this without regard to ASCII case.
constexpr std::string_view Extension = ".3ds";

// Blanks at either end and one leading '+' are dropped before parsing, since from_chars takes no
// '+'. This also removes the blank that sessionSpectrumText puts before the step. An empty line,
// leftover text, or an infinite or NaN value gives nothing. So " 25" gives 25 and "12 dB" gives
// nothing.
std::optional<double> lineNumber(std::string_view line) {
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    if (!line.empty() && line.front() == '+')
        line.remove_prefix(1);
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), v);
    if (line.empty() || ec != std::errc() || ptr != line.data() + line.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    // Lines end at LF, and one trailing CR is dropped. Text that ends in CR LF yields no empty
    // line after it, because the position then reaches the end.
    std::optional<std::string_view> next() {
        if (pos_ >= text_.size())
            return std::nullopt;
        auto end = text_.find('\n', pos_);
        if (end == std::string_view::npos)
            end = text_.size();
        auto line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos_ = end + 1;
        return line;
    }
    // The line is used up even when it holds no number.
    std::optional<double> nextNumber() {
        const auto line = next();
        return line ? lineNumber(*line) : std::nullopt;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The value is clamped before rounding so the cast to int stays in range for any finite value.
// nearbyint rounds in the current mode, which is to nearest by default.
int nearestInt(double v) {
    constexpr double Limit = 1e6; // far beyond any point index
    return static_cast<int>(std::nearbyint(std::fmax(-Limit, std::fmin(Limit, v))));
}

} // namespace

// A non-negative step gets a leading blank; a negative one carries its minus in that place. The
// start line lies one step below the first point, so 88.0 MHz at 25 kHz writes 87.975. The CR LF
// added after the levels, which already end in their own, makes the empty last line.
std::string sessionSpectrumText(int iStop, int stepKHz, float sweepStartMHz, std::string_view levelText) {
    const std::string step = stepKHz < 0 ? std::to_string(stepKHz) : " " + std::to_string(stepKHz);
    const double start = static_cast<double>(sweepStartMHz) - stepKHz / 1000.0;
    std::string text = std::to_string(iStop) + "\r\n" + step + "\r\n" + numberText(start) + "\r\n";
    text += levelText;
    text += "\r\n";
    return text;
}

// The step text goes out exactly as given, with no blank added.
std::string spanSpectrumText(int points, const std::string& stepText, double startMHz,
                             std::string_view levelText) {
    std::string text = std::to_string(points) + "\r\n" + stepText + "\r\n" + numberText(startMHz) + "\r\n";
    text += levelText;
    text += "\r\n";
    return text;
}

// "Site.3DS" and "Site.3ds" both give "Site.spc". "Site" also gives "Site.spc", and "Site.3ds.bak"
// gives "Site.3ds.bak.spc".
std::string spectrumFileName(std::string_view sessionName) {
    if (sessionName.empty())
        return {};
    std::string name(sessionName);
    if (name.size() >= Extension.size()) {
        const auto tail = name.substr(name.size() - Extension.size());
        bool same = true;
        for (std::size_t i = 0; i < Extension.size(); ++i)
            same =
                same && (tail[i] >= 'A' && tail[i] <= 'Z' ? tail[i] + ('a' - 'A') : tail[i]) == Extension[i];
        if (same)
            name.resize(name.size() - Extension.size());
    }
    return name + ".spc";
}

std::optional<SessionSpectrum> parseSessionSpectrum(std::string_view text) {
    Lines lines(text);
    const auto stop = lines.nextNumber();
    const auto step = lines.nextNumber();
    const auto before = lines.nextNumber();
    if (!stop || !step || !before || *step == 0.0)
        return std::nullopt;
    SessionSpectrum s;
    s.iStop = nearestInt(*stop);
    // Undoes the start line. A start line of 97.975 with a step of 25 gives (97.975 + 0.025 - 88)
    // * 1000 / 25 = 400.
    s.iStart = nearestInt((*before + *step / 1000.0 - 88.0) * 1000.0 / *step);
    // Reads at most iStop - iStart + 1 levels, and none when iStart is above iStop. The first line
    // that is not a number, such as the closing empty line, ends the loop.
    for (long k = s.iStart; k <= s.iStop; ++k) {
        const auto level = lines.nextNumber();
        if (!level)
            break;
        s.levels.push_back(*level);
    }
    return s;
}
