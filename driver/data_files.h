#pragma once
// The driver's text files in its data directory: one per tuned frequency
// (the last hour's summary, the latest values and the frequency response),
// the hour summary "normal.qm" and the daily logs with one line per hour.
// Other programs read them, so their layout is fixed line by line. Lines end
// with CR LF and numbers are written and read in the C locale, whatever
// locale the process runs in.
//
// With no sample in the hour the summary values are 0 (a mean of nothing is
// written as 0, never as 0/0). A frequency-response point that was never
// measured and cannot be read back from the file is written as "0 0".
#include "driver/driver_state.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr char HourSummaryFile[] = "normal.qm";

// "%g" with six significant digits: 87.5 as "87.5", 100 as "100", 1e6 as "1e+06".
std::string formatNumber(float value);

// Float to integer towards zero; NaN and values beyond the 32-bit range give
// INT32_MIN, as the x86 conversion does.
std::int32_t truncateToInt32(float value);

// Name of the per-frequency file: "0981.dat" for 98.1 MHz, "0981.5.dat" for
// 98.15 MHz, "A0530.dat" for 530 kHz AM (tuner mode 1); every other tuner
// mode is named as FM.
std::string frequencyFileName(const std::string& dataDir, std::uint32_t frequencyKHz, std::int32_t tunerMode);

// Name of the daily log of a date code: "20240303.log" (FM) or "20240303.lga" (AM).
std::string dailyLogName(const std::string& dataDir, std::int32_t dateCode, std::int32_t tunerMode);

// The nine values the files carry for an hour, in the tuner mode's order.
std::array<float, 9> hourSummary(const HourStatistics& statistics, std::int32_t tunerMode);

enum class SummaryMode { Log = 0, File = 1 };

// File mode replaces the file with the nine values one per line and an empty
// line; log mode appends one line: the hour of day, then each value followed
// by a blank. Both replace the file whole, so a kill leaves the old or the
// new contents. Nothing is written, created or truncated while the hour holds
// no sample. Errors are not reported.
void writeHourSummary(const DriverState& state, const std::string& path, SummaryMode mode);

// Rewrites the file of the current frequency (nothing while it is 0). The
// stored noise, separation and distortion are merged into the live vector
// first, keeping the lowest noise and the highest separation and distortion;
// `kind`, the letter of a reset just done ('R', 'D', 'S', 'L', 'A') or 0,
// zeroes the quantity reset and keeps the file's values of the others.
// A frequency response measured on this frequency is written once, later
// saves copy the file's points.
void saveFrequencyFile(DriverState& state, std::int32_t kind);

// Fills storedValues and filePoints from a per-frequency file. A missing or
// short file leaves the defaults: 0, noise -29 dB, response points 0 0.
void readFrequencyFile(DriverState& state, const std::string& name);
