#pragma once
// The program's small text files in the working folder: the settings
// "qm-40.dat", the pilot reference "Qm-res.dat", and the driver's hour
// summary "normal.qm". The pure part turns file text into lines and lines
// into file text; the file part on top never creates a file when it reads,
// and replaces a file whole through a temporary file when it writes.
#include "analyzer/main/program_state.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

inline constexpr char Qm40DatFile[] = "qm-40.dat";
inline constexpr char QmResFile[] = "Qm-res.dat";
inline constexpr char NormalQmFile[] = "normal.qm";

// Lines of "qm-40.dat", counted from 1.
enum Qm40DatLine {
    PresetLine = 1,
    FieldCorrectionLine = 2,
    OddFrequenciesLine = 3,
    AllFrequenciesLine = 4,
    DailyLogLine = 5,
    AverageLine = 6,
    StereoModeLine = 7,
    ScanOffsetLine = 8,
};
inline constexpr int Qm40DatLineCount = 8;

// A switch line (3 to 7): flag::On or flag::Off.
inline std::string switchText(bool on) {
    return on ? flag::On : flag::Off;
}
inline bool switchOn(std::string_view line) {
    return line != flag::Off;
}

// A line ends at CR LF, CR or LF; text after the last line end is a last
// line of its own.
std::vector<std::string> splitLines(std::string_view text);
// Every line followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

// The lines of "qm-40.dat" (no text: no file). Lines the file lacks take
// the defaults 1, 0, 0, 1, 0, 1, 0, 0; lines after the eighth are kept.
std::vector<std::string> qm40DatLines(const std::optional<std::string>& text);
// The file text with the given lines (1 to 8) replaced and every other line
// as qm40DatLines reads it.
std::string qm40DatText(const std::optional<std::string>& text, const std::map<int, std::string>& replaced);

// The current preset from line 1: its leading number, whole; a preset
// outside 1 to 16 is taken as 1.
int presetNumberOf(std::string_view line);
// The field correction of the station record from line 2: its leading
// number in dB, times 10, as text.
std::string fieldCorrectionOf(std::string_view line);

// "Qm-res.dat": the captured pilot reference.
struct PilotReference {
    std::string captured = "0";
    std::string pilotError = "0";
    std::string pilotLevel = "0";
};
// Missing lines (or no file) read "0".
PilotReference pilotReferenceOf(const std::optional<std::string>& text);
// The armed reference: "1", the pilot frequency error, the pilot level in
// the print form; and the idle one, three lines "0".
std::string armedPilotReferenceText(float pilotError, float pilotLevel);
std::string idlePilotReferenceText();

// "normal.qm" as the tool panel shows it: the mean power (line 5, its first
// five characters), and the whole parts of the highest modulation (line 1),
// the silences (line 8) and the phase inversions (line 9). A field whose
// line is missing (or no file) is empty.
struct HourSummaryFields {
    std::string radiatedPower;
    std::string maxModulation;
    std::string silences;
    std::string inversions;
};
HourSummaryFields hourSummaryOf(const std::optional<std::string>& text);

// Whole-file access in the working folder, by the name the program spells,
// whatever its letter case on disk. Only a file that does not exist is
// missing: one that exists but cannot be read is reported once (its name
// and the system's reason) and read as missing, so its defaults serve the
// run.
std::optional<std::string> readFile(const std::string& name);
// Replaces the file through a temporary file renamed over it: a failed
// write leaves the old contents. A file that exists but cannot be read is
// never replaced. False, after a message saying why, when the new contents
// were not written.
bool replaceFile(const std::string& name, const std::string& text);

// The messages of the two failures: the first for each file name only once
// per run, the second every time.
void reportUnreadable(const std::string& name, int error);
void reportUnwritten(const std::string& name, int error);

std::vector<std::string> readQm40Dat();
// Rewrites "qm-40.dat" with the given lines replaced, keeping the others.
bool rewriteQm40Dat(const std::map<int, std::string>& replaced);
PilotReference readPilotReference();
HourSummaryFields readHourSummary();

} // namespace settings
