#pragma once
// Text fields of the Windows files hold one byte a character in the
// Windows-1252 code page; in memory the programs keep UTF-8.
#include <string>
#include <string_view>

namespace platform {

// Characters the code page lacks, and malformed UTF-8, become '?'.
std::string utf8ToWindows1252(std::string_view utf8);

// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become the C1 controls of the same value, as Windows reads them, so
// every byte string survives a round trip.
std::string windows1252ToUtf8(std::string_view bytes);

} // namespace platform
