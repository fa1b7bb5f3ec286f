#pragma once
// What a retune reads for the tuned frequency: the driver's per-frequency
// file with the stored noise, separation and distortion, and the switches
// it passes to the unit from the settings files.
#include "analyzer/main/program_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace retune {

// The per-frequency file of a frequency in tenths of MHz, with .5 for the
// half step: 0981.dat, 0981.5.dat, 1000.dat (or the same with another
// extension: 0981.spc, 0981.res).
std::string frequencyFileName(double tunedFrequency, std::string_view extension = ".dat");

// Lines 18 to 22 of the per-frequency file: noise left and right as
// stored, the separations as the whole numbers not above them, the
// distortion times 100. No file, or one without line 22, stores nothing.
struct StoredResults {
    std::string noiseLeft{flag::NoneStored};
    std::string noiseRight{flag::NoneStored};
    std::string separationLeft{flag::Off};
    std::string separationRight{flag::Off};
    std::string distortion{flag::Off};
};
StoredResults storedResultsOf(const std::optional<std::string>& text);

// A switch line of the settings files as the unit gets it: its number as a
// whole number, or `fallback` when the line does not begin with one.
std::int32_t switchOf(std::string_view line, std::int32_t fallback);

} // namespace retune
