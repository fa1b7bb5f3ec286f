#pragma once
// The driver's daily performance log read back: one line per clock hour,
// the hour (0 to 23) and nine numbers, each after one blank.
#include "analyzer/main/program_state.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace daily_log {

// Lines read from one file at the most: a day has 24, a clock change 25.
inline constexpr std::size_t MaxLines = 1000;

// The hour of a line: one or two digits reading 0 to 23, then a blank.
std::optional<int> lineHour(std::string_view line);

// The nine fields of a line's values part, scanned as a 100-character text
// padded with blanks: each blank ends a field (adjacent blanks give empty
// fields); what follows the ninth is ignored.
std::array<std::string, 9> splitFields(std::string_view values);

// The lines of a file's text, CR LF or LF, at most MaxLines.
std::vector<std::string> fileLines(std::string_view text);

// The last line of each hour that has one, in hour order; lines whose hour
// is not 0 to 23 are skipped.
std::array<std::string, 24> keptLines(std::string_view fileText);

// Fills HourLines (index hour + 1, hour in two digits), LineTokens and
// HourValues ("0" for every field of an absent hour) from a day file's text.
void analyse(std::string_view fileText, Module1State& tables);

// "00" to "23" at HourLabels 1 to 24.
void fillHourLabels(Module1State& tables);

// The 24 items of event list 1 to 6, from HourLabels and HourValues.
std::array<std::string, 24> listItems(int list, const Module1State& tables);

// The rows of the day's text report, each a printed line starting with two
// tabs: header, the kept lines in hour order, then overmodulation and phase
// with hours 0-11 beside 12-23.
std::vector<std::string> reportRows(std::string_view fileText, const std::string& brandName,
                                    const std::string& day);

// A report field: its first 4 characters, or 3 when the fourth is '.'.
std::string reportField(std::string_view field);

// The eight plotted series in drawing order: the log field, the chart
// (1 to 6) and its column, and whether the line is red (else blue).
struct Series {
    int field;
    int chart;
    int column;
    bool red;
};
inline constexpr Series PlottedSeries[] = {{1, 1, 1, true},  {2, 3, 1, true},  {3, 3, 2, false},
                                           {4, 4, 1, false}, {5, 2, 1, false}, {7, 5, 1, true},
                                           {9, 6, 1, false}, {8, 6, 2, true}};

// The numeric value of field k of hour h (0 when the text is no number).
double hourValue(const Module1State& tables, int hour, int field);

} // namespace daily_log
