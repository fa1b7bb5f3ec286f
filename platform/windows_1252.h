#pragma once
// Text fields of the original's files are Windows-1252, one byte a
// character.
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 text of Windows-1252 bytes; the five bytes the code page leaves
// undefined read as the control characters of the same value.
std::string windows1252ToUtf8(std::string_view bytes);

// The Windows-1252 bytes of UTF-8 text, one a character; a character the
// code page lacks, and a byte that is no valid UTF-8, becomes `missing`.
std::string utf8ToWindows1252(std::string_view text, char missing = '?');

} // namespace platform
