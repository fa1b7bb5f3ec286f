// The bench test tool's conversions between edits, kHz and gauges.
#include "testtool/dialog_values.h"

#include "driver/unit_frame.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qm40test {
namespace {

// Truncates toward zero through a 64-bit integer, so a float up to 2^32 fits before the caller
// narrows it; 102299.9 gives 102299.
std::int64_t truncated(float v) {
    return static_cast<std::int64_t>(v);
}

// Blanks, a sign, then the number from_chars reads; 0 when there is none.
template <class T> T leading(const std::string& text) {
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
        return 0;
    bool negative = false;
    // The sign is taken here because from_chars does not accept a leading '+'.
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    T value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // No digits or a number out of range gives 0: "abc" is 0, while "12abc" reads as 12.
    if (error != std::errc() || end == text.data() + at)
        return 0;
    return negative ? -value : value;
}

} // namespace

std::string editText(const std::string& text, std::size_t maxChars) {
    return text.substr(0, maxChars);
}

double leadingNumber(const std::string& text) {
    return leading<double>(text);
}

int leadingInteger(const std::string& text) {
    return leading<int>(text);
}

// to_chars ignores the locale, which keeps the '.' the header promises; if conversion fails the
// text is empty and only padding remains, so fixedText(5, 1, 4) is " 5.0".
std::string fixedText(double value, int decimals, int width) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string();
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::uint32_t showableFrequency(std::uint32_t kHz, int tunerMode) {
    if (tunerMode == TunerAM) {
        if (kHz < 530)
            kHz = 530;
        if (kHz > 1710)
            kHz = 1710;
        // Rounds down onto the band's grid: AM 1005 gives 1000, and FM 102310 gives 102300 (4092
        // steps of 25).
        return kHz / 10 * 10;
    }
    if (kHz < 87500)
        kHz = 87500;
    if (kHz > 108500)
        kHz = 108500;
    return kHz / 25 * 25;
}

std::string frequencyText(std::uint32_t kHz, int tunerMode) {
    if (tunerMode == TunerAM)
        return fixedText(kHz, 3);
    const float mhz = static_cast<float>(kHz) * 0.001f;
    return fixedText(mhz, 3);
}

std::uint32_t frequencyOfText(const std::string& text, int tunerMode) {
    float v = static_cast<float>(leadingNumber(editText(text, 15)));
    if (tunerMode != TunerAM)
        v = v * 1000.0f;
    // Wrapped round, a number out of reach would land on a station; the largest value lies in no
    // band, and the driver refuses it.
    if (!(v > -1.0f && v < 4294967296.0f))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(truncated(v));
}

std::uint32_t spunFrequency(std::uint32_t kHz, int delta, int tunerMode) {
    const std::uint32_t step = tunerMode == TunerAM ? 10 : 25;
    // Unsigned arithmetic: 0 minus 25 wraps to a huge value, which showableFrequency then clamps
    // to the band's top.
    return delta <= 0 ? kHz + step : kHz - step;
}

std::uint32_t loopFrequency(const std::string& text, int tunerMode) {
    float v = static_cast<float>(leadingNumber(editText(text, 31)));
    if (tunerMode == TunerAM) {
        v = v + 10.0f;
        if (v > 1710.0f)
            v = 530.0f;
        return static_cast<std::uint32_t>(truncated(v));
    }
    // Loop mode steps FM by 0.4 MHz and wraps past 108.5 to 87.5: 108.3 becomes 108.7 and then
    // 87500 kHz.
    v = v + 0.4f;
    if (v > 108.5f)
        v = 87.5f;
    v = v * 1000.0f;
    return static_cast<std::uint32_t>(truncated(v));
}

SweepRange sweepRange(float start, float end) {
    SweepRange r{start, end, false, false, false};
    if (r.start < 87.5f || r.start > 108.0f) {
        r.start = 87.5f;
        r.startReplaced = true;
    }
    if (r.end < 87.5f || r.end > 108.5f) {
        r.end = 108.5f;
        r.endReplaced = true;
    }
    // Checked after both replacements, so a start of 100 with an end of 95 gives an end of 101.
    if (r.end < r.start) {
        r.end = r.start + 1.0f;
        r.endRaised = true;
    }
    return r;
}

int sweepStep(int kHz) {
    // Rounds to the nearest multiple of 25, halves upward: 37 gives 25 and 38 gives 50.
    int step = (kHz + 12) / 25 * 25;
    if (step < 25)
        step = 25;
    if (step > 500)
        step = 500;
    return step;
}

int sweepDelay(int code) {
    return code < 0 ? 0 : code > 254 ? 254 : code;
}

std::uint32_t sweepKHz(float mhz) {
    const float kHz = mhz * 1000.0f;
    return static_cast<std::uint32_t>(truncated(kHz));
}

SpectrumWindow spectrumWindow(std::uint32_t tunedKHz) {
    const auto tuned = static_cast<std::int64_t>(tunedKHz);
    // Integer division truncates toward zero; tuned 100000 gives 460..540, which is 81 points, and
    // tuned 87500 gives -40..40.
    return {static_cast<int>((tuned - 88500) / 25), static_cast<int>((tuned - 86500) / 25)};
}

VersionParts versionParts(float version) {
    // Rounded to hundredths first: 1.8 is 1.7999999 as a float.
    const long n = std::lround(static_cast<double>(version) * 100.0);
    // 1.8 gives n = 180, so the parts are 1, 8 and 0.
    return {static_cast<int>(n / 100), static_cast<int>(n / 10 % 10), static_cast<int>(n % 10)};
}

int audioGaugeValue(float dB) {
    // Whole dB toward zero, 10 per dB: -8 gives 0, 2 gives 100 and -3.7 gives 50; TGauge::SetValue
    // clamps anything beyond that.
    return static_cast<int>(std::trunc(dB)) * 10 + 80;
}

std::string missingServerText() {
    return "No se definio el numero del QM-40 Remoto en SERIAL.INI\r\n(ej Server1=555-0123)";
}

} // namespace qm40test
