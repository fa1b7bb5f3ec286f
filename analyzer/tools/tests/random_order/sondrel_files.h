#pragma once
// Whether the files the analyzer and its driver keep in the working folder
// read back whole: the settings, presets and pilot reference, the
// per-frequency files, the band scan and the spectrum sessions.
#include <string>

// Empty when every such file in `folder` (and its "Logs" folder) is whole;
// else which file is not and how.
std::string brokenSondrelFile(const std::string& folder);
