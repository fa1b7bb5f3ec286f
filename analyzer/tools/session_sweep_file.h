#pragma once
// The text file beside a session that holds its last sweep: the last point
// index, the step in kHz after a blank, the start minus one step in MHz, one
// whole dBuV level a line, then an empty line; every line ends in CR LF.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// `levelText` holds the sweep's levels, each already followed by CR LF.
std::string sessionSpectrumText(int iStop, int stepKHz, float sweepStartMHz, std::string_view levelText);
// The same file as the span sweep dialog writes it: the count of points, the
// step as typed, the start one step below the first point in MHz, the levels.
std::string spanSpectrumText(int points, const std::string& stepText, double startMHz,
                             std::string_view levelText);

// The session's name with its ".3Ds" extension, in any case, made ".spc";
// a name without that extension gets ".spc" added, so the two files never
// share a name. Empty for an empty name.
std::string spectrumFileName(std::string_view sessionName);

struct SessionSpectrum {
    int iStart = 0; // point of the first level, from the start line
    int iStop = 0;
    std::vector<double> levels; // up to iStop - iStart + 1, fewer when the file ends or a line is no number
};

// Nothing when the three leading lines are not numbers or the step is 0.
std::optional<SessionSpectrum> parseSessionSpectrum(std::string_view text);
