#pragma once
// Whether the files a program keeps read back whole: each kind of file by a
// pattern of its name and a rule for its contents.
#include <cstddef>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace random_order {

struct FileRule {
    std::regex name; // matched against the name in lower case
    // Empty when the contents are whole, else what is wrong with them.
    std::function<std::string(const std::string& contents)> fault;
};

// A text file written whole: it ends in CR LF and has at least `lines` lines.
std::string textFileFault(const std::string& text, std::size_t lines);

// The driver's per-frequency files ("0985.dat", "0981.5.dat", "A0530.dat"):
// nine summary values and an empty line, sixteen values, an empty line and
// eight response points.
FileRule frequencyFileRule();

// The first file in `folder` that breaks its rule: its name and what is wrong; empty when none.
std::string brokenFile(const std::string& folder, const std::vector<FileRule>& rules);

} // namespace random_order
