#pragma once
// Frequencies as the unit reads them from commands and reports them back.
#include <cstdint>

namespace unitsim {

enum class Band { Fm, Am };

// Band of an 'N' flags byte: the tuner mode sits in the high nibble, and only mode 1 is AM.
Band bandOfFlags(std::uint8_t flags);

// kHz of the two code bytes of a command. In one-byte coding (c = hi x 32 + lo)
// every band counts 25 kHz steps; in two-byte coding AM counts 2.5 kHz steps.
// Codes below zero kHz read as 0.
std::uint32_t commandFrequency(std::uint8_t hi, std::uint8_t lo, Band band, bool twoByte);

// Two-byte code of a frequency, as 'N' answers and retune reports carry it.
std::uint16_t reportCode(std::uint32_t kHz, Band band);

// kHz of a two-byte code: the far end's reading of a report.
std::uint32_t codeFrequency(std::uint16_t code, Band band);

} // namespace unitsim
