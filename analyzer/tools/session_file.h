#pragma once
// The ".3Ds" session file: the header in field order, little-endian and
// without padding, each variable text after its 2-byte length, then the
// density table. Texts are Windows-1252 in the file.
#include "analyzer/tools/session_header.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t SessionFixedHeaderSize = 301; // the header with both texts empty
inline constexpr std::size_t DensityTableBytes = sizeof(double) * DensityPoints * DensityRows;

std::string encodeSession(const SessionHeader& header, const DensityCounts& table);

// Nothing unless the bytes hold exactly one header and one whole table.
// A text longer than its 2-byte length can say is cut to 65535 bytes.
std::optional<SessionHeader> decodeSession(std::string_view bytes, DensityCounts& table);
