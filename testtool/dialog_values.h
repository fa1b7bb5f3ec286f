#pragma once
// The test dialog's conversions between its edits, the driver's kHz and the
// gauges. Texts are read and written with '.' whatever the user's locale.
#include <cstdint>
#include <string>

namespace qm40test {

// The text an edit control hands over: its first `maxChars` characters.
std::string editText(const std::string& text, std::size_t maxChars);
// The leading decimal number of a text (blanks, a sign, digits, a point,
// an exponent); 0 when there is none.
double leadingNumber(const std::string& text);
// The leading integer of a text; 0 when there is none.
int leadingInteger(const std::string& text);
// `value` with `decimals` digits after the point, padded to `width` on the left.
std::string fixedText(double value, int decimals, int width = 0);

// The frequency a display may show: AM within 530..1710 kHz in 10 kHz
// steps, every other mode within 87.5..108.5 MHz in 25 kHz steps. Compared
// unsigned, so a value that went below zero gives the upper limit.
std::uint32_t showableFrequency(std::uint32_t kHz, int tunerMode);
// A shown frequency as edit 103 holds it: kHz in AM, MHz otherwise.
std::string frequencyText(std::uint32_t kHz, int tunerMode);
// Edit 103's text as kHz: MHz times 1000 in single precision except in AM,
// truncated. No range check; a number the result cannot hold (negative,
// too large, not a number) gives the largest one, which nothing tunes.
std::uint32_t frequencyOfText(const std::string& text, int tunerMode);
// One spin step: a change of zero or less adds the step, a positive one takes it off.
std::uint32_t spunFrequency(std::uint32_t kHz, int delta, int tunerMode);
// The frequency loop mode tunes next from edit 103's text (not yet showable).
std::uint32_t loopFrequency(const std::string& text, int tunerMode);

// The sweep edits as the spectrum command takes them.
struct SweepRange {
    float start;
    float end;
    bool startReplaced; // edit 217 is rewritten "87.5"
    bool endReplaced;   // edit 219 is rewritten "108.5"
    bool endRaised;     // edit 219 is rewritten with start + 1
};
SweepRange sweepRange(float start, float end);
// The step in kHz: nearest multiple of 25, within 25..500.
int sweepStep(int kHz);
int sweepDelay(int code);
// kHz of a sweep edit's MHz, the product in single precision.
std::uint32_t sweepKHz(float mhz);

// The 81 spectrum points around a tuned frequency, from 1 MHz below to 1 MHz
// above, as indexes of the driver's buffer reckoned from 87.5 MHz. Indexes
// may fall outside the buffer.
struct SpectrumWindow {
    int first;
    int last;
};
SpectrumWindow spectrumWindow(std::uint32_t tunedKHz);

// Major, minor and patch of the driver's version number.
struct VersionParts {
    int major;
    int minor;
    int patch;
};
VersionParts versionParts(float version);

// An audio level in dB as the value of a 0..100 level gauge: -8..+2 dB.
int audioGaugeValue(float dB);

// The text of the box shown when serial.ini names no server to dial.
std::string missingServerText();

} // namespace qm40test
