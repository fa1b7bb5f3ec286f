#pragma once
// The state the windows of the program share, and the number texts they
// keep it in.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The current station. Texts that act as flags ("si", "sisi", "no", "1",
// "xx") are compared literally; numbers in texts are read with
// leadingNumber and written with numberText.
struct StationRecord {
    std::string HalfStep;
    std::string Band;
    std::string HardwareText;
    std::string StationName;
    std::string FrequencyText;
    std::string DemoFlag;
    std::string ReferenceShown;
    std::string TunerModeSet;
    std::string PresetNumber;
    std::string FieldCorrection;
    std::string CaptureState;
    std::string ModulationText;
    std::string Frequency;
    std::string NoiseLeft;
    std::string NoiseRight;
    std::string SeparationLeft;
    std::string SeparationRight;
    std::string Distortion;
    std::string NewPreset;
    std::string SetFrequency;
    float ModulationNow = 0.0f;
    float ModulationPeak = 0.0f;
};

struct Module1State {
    std::string LanguageCode;
    std::string BrandName;
    std::string TitleText;
    std::int16_t CurrentStation = 0;
    float HardwareVersion = 0.0f;
    std::array<StationRecord, 21> Stations;
    // The daily log analysis tables; index 0 is never used.
    std::array<std::string, 25> HourLines;  // line of hour h at h + 1, two hour digits
    std::array<std::string, 25> LineTokens; // fields 1 to 9 of the line being split
    std::vector<std::string> HourValues = std::vector<std::string>(32401); // field k of hour h at 9h + k
    std::array<std::string, 25> HourLabels;                                // "00" to "23" at h + 1

    // Stations(CurrentStation), the record every window works on.
    StationRecord& station() { return Stations[static_cast<std::size_t>(CurrentStation)]; }
};

// Alive for the whole run; empty, zero or false at start.
extern Module1State Module1;

// The number a text begins with: leading blanks skipped, an optional '-',
// digits with at most one '.', anything else ends it; 0 when there is none.
double leadingNumber(std::string_view text);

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
