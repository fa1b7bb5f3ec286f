#pragma once
// Module1, the state the windows of the program share: the station record
// with its flag texts and predicates, and the number texts it is kept in.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The texts kept as flags, by the station record and by the panels' own
// flag fields; files and callers rely on these exact texts ("si" is not
// "SI"). Each is written here once and read through the predicates below.
namespace flag {
inline const std::string Yes = "si";             // demo mode, capture armed, reference shown
inline const std::string ReferenceRead = "sisi"; // capture armed, reference read back
inline const std::string Idle = "no";            // capture idle after a read or a toggle
inline const std::string On = "1";
inline const std::string Off = "0";
inline const std::string HalfStep = "5";        // the tuned frequency has a 50 kHz half step
inline const std::string BarRunning = "5";      // the modulation bar falls slowly
inline const std::string TunerModeTaken = "00"; // start-up preset recall done
inline const std::string NoPreset = "cero";     // no recalled preset shown
inline const std::string NoneStored = "xx";     // no stored noise
} // namespace flag

// The number a text begins with: leading blanks skipped, an optional '-',
// digits with at most one '.', anything else ends it; 0 when there is none.
double leadingNumber(std::string_view text);

// How a text begins after blanks, tabs and one '+' or '-': with a digit,
// with a '.' and a digit, or with neither.
enum class NumberStart { None, Digit, Point };
NumberStart numberStartOf(std::string_view text);

// The current station, its fields in the order of the original record.
// Numbers in texts are read with leadingNumber and written with
// numberText; flags through the predicates.
struct StationRecord {
    // flag::HalfStep for a 50 kHz half step (98.15 MHz), else flag::Off.
    std::string HalfStep;
    std::string Band;           // "FM"
    std::string HardwareText;   // hardware version at start; "0" when no unit answered
    std::string StationName;    // name of the tuned preset, 9 characters; empty after a manual tune
    std::string FrequencyText;  // tuned frequency in 100 kHz, ".5" appended for a half step
    std::string DemoFlag;       // flag::Yes in demo mode, else empty
    std::string ReferenceShown; // flag::Yes while the pilot reference is armed, else empty
    // Start-up progress: empty, flag::On once the tuner mode is FM,
    // flag::TunerModeTaken once the start-up recall took the stored preset.
    std::string TunerModeSet;
    std::string PresetNumber;    // current preset, 1 to 16
    std::string FieldCorrection; // field-intensity correction, 0.1 dB
    // Frequency-response capture: "0" (start) or flag::Idle idle,
    // flag::Yes armed, flag::ReferenceRead armed with the reference read back.
    std::string CaptureState;
    // flag::Off: the top panel's modulation bar restarts from the current
    // value; flag::BarRunning: it falls slowly.
    std::string ModulationText;
    // Tuned frequency in 100 kHz; from "Set" to the next retune the preset number.
    std::string Frequency;
    std::string NoiseLeft;       // stored noise, dB, or flag::NoneStored
    std::string NoiseRight;      // stored noise, dB, or flag::NoneStored
    std::string SeparationLeft;  // stored channel separation, whole dB, or flag::Off
    std::string SeparationRight; // stored channel separation, whole dB, or flag::Off
    std::string Distortion;      // stored harmonic distortion, 0.01 %, or flag::Off
    std::string NewPreset;       // flag::On: the preset editor offers the tuned frequency
    std::string SetFrequency;    // tuned frequency in 100 kHz, handed to the preset editor
    float ModulationNow = 0.0f;  // current modulation, %, whole, at most 160
    float ModulationPeak = 0.0f; // held modulation peak, %

    bool hasHalfStep() const { return leadingNumber(HalfStep) == 5; }
    void setHalfStep(bool half) { HalfStep = half ? flag::HalfStep : flag::Off; }
    bool isDemo() const { return DemoFlag == flag::Yes; }
    // Armed, or armed and read back; the start's "0" and flag::Idle are both idle.
    bool captureArmed() const { return captureJustArmed() || captureReferenceRead(); }
    bool captureJustArmed() const { return CaptureState == flag::Yes; }
    bool captureReferenceRead() const { return CaptureState == flag::ReferenceRead; }
    bool referenceShown() const { return ReferenceShown == flag::Yes; }
    void armCapture() {
        CaptureState = flag::Yes;
        ReferenceShown = flag::Yes;
    }
    void disarmCapture() {
        CaptureState = flag::Idle;
        ReferenceShown.clear();
    }
};

struct Module1State {
    // Set once by the splash; read by the panels, print pages and the log report.
    std::string LanguageCode; // "ES" for a Spanish user, else "IN"
    std::string BrandName;    // edition brand, "Quibex" or "Pellar"
    std::string TitleText;    // program title "Sondrel"

    // The unit: set by the top panel's load, the about box and the zoom spectrum.
    float HardwareVersion = 0.0f; // as the driver reports it; 0 until set

    // The station every window works on: Stations(CurrentStation), always element 0.
    std::int16_t CurrentStation = 0;
    std::array<StationRecord, 21> Stations;

    // The daily log analysis and its report alone; index 0 is never used.
    std::array<std::string, 25> HourLines;  // line of hour h at h + 1, two hour digits
    std::array<std::string, 25> LineTokens; // fields 1 to 9 of the line being split
    std::vector<std::string> HourValues = std::vector<std::string>(32401); // field k of hour h at 9h + k
    std::array<std::string, 25> HourLabels;                                // "00" to "23" at h + 1

    // Stations(CurrentStation), the record every window works on.
    StationRecord& station() { return Stations[static_cast<std::size_t>(CurrentStation)]; }
};

// Alive for the whole run; empty, zero or false at start.
extern Module1State Module1;

// The shortest decimal text of a number with '.' as decimal point in every
// locale, no exponent for everyday values, no point for whole numbers: up to
// 15 significant digits for a double, 7 for a float (the digits a float
// holds, so 1.7f reads "1.7").
std::string numberText(double value);
std::string numberText(float value);

// The frequency the unit is tuned to, in 100 kHz as the station's texts
// hold it: the last retune's (a manual tune recalls no preset), before any
// retune the recalled preset's.
double tunedFrequencyOf(const StationRecord& station);

// A number as Str writes it: a blank for the sign of a number that is not
// negative, then the number (" 98.1", "-3").
std::string strText(double value);

// A number as the print statement writes it: a blank for the sign of a
// number that is not negative, the number, and one blank after it.
std::string printNumberText(float value);
