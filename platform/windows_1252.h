#pragma once
// Text fields of the original's files are Windows-1252, one byte a
// character.
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 text of Windows-1252 bytes; the five bytes the code page leaves
// undefined read as the control characters of the same value.
std::string windows1252ToUtf8(std::string_view bytes);

} // namespace platform
