#pragma once
// How often a run of bytes stands in what a unit received or sent.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::size_t occurrences(const std::vector<std::uint8_t>& haystack,
                               const std::vector<std::uint8_t>& needle) {
    std::size_t n = 0;
    for (auto it = haystack.begin();
         (it = std::search(it, haystack.end(), needle.begin(), needle.end())) != haystack.end(); ++it)
        ++n;
    return n;
}
