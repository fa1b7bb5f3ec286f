// The driver's small services.
#include "driver/services.h"

#include "platform/files.h"

#include <locale.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Holds the text that Ini::GetString returns, shared by every call; reads are capped at 511
// characters so the copy and its terminator always fit.
char iniBuffer[512];
// Backs HexDump: (4096 - 1) / 3 = 1365 bytes of three characters each, plus the terminator.
char hdBuffer[4096];
// Empty means the folder is still to be looked up.
std::string moduleDir;

} // namespace

Ini::Ini(const std::string& path, const std::string& section) : profile_(section, path) {}

std::int32_t Ini::GetInt(const char* key, std::int32_t min, std::int32_t max, std::int32_t def) const {
    const std::int32_t v = profile_.GetInt(key, def);
    // The stored value is kept only inside min..max inclusive. For example, with min 1, max 10 and
    // def 5, a stored 12 gives 5 and a stored 10 gives 10.
    return v < min || v > max ? def : v;
}

const char* Ini::GetString(const char* key, const char* def) const {
    const std::string v = profile_.GetString(key, def, sizeof iniBuffer - 1);
    std::memcpy(iniBuffer, v.c_str(), v.size() + 1);
    char* semicolon = std::strchr(iniBuffer, ';');
    if (!semicolon)
        return iniBuffer;
    *semicolon = '\0';
    // Walks back from the cut and blanks trailing whitespace, so "45.5 ; note" becomes "45.5". The
    // nonzero test is needed because strchr also matches the terminator of its set.
    for (auto i = semicolon - iniBuffer;
         i > 0 && iniBuffer[i - 1] && std::strchr(" \t\r\n\v\f", iniBuffer[i - 1]); --i)
        iniBuffer[i - 1] = '\0';
    return iniBuffer;
}

float Ini::GetFloat(const char* key, float def) const {
    // The files write '.' as the decimal point whatever the user's locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // The C locale is switched in before the default is formatted and the text is parsed, so both
    // use '.'. The caller's locale comes back afterwards.
    const locale_t previous = uselocale(cLocale);
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(def));
    // atof takes only the leading number: "12.5dB" gives 12.5 and "abc" gives 0.
    const float v = static_cast<float>(std::atof(GetString(key, text)));
    uselocale(previous);
    return v;
}

void Ini::WriteInt(const char* key, std::int32_t value) {
    profile_.WriteInt(key, value);
}

void Ini::WriteString(const char* key, const char* value) {
    profile_.WriteString(key, value);
}

bool FileExists(const std::string& path) {
    // F_OK checks only that the path exists, after the platform has resolved it.
    return access(platform::resolvePath(path).c_str(), F_OK) == 0;
}

const char* HexDump(const unsigned char* bytes, int count) {
    // What does not fit is left out rather than written past the buffer.
    constexpr int MaxBytes = (sizeof hdBuffer - 1) / 3;
    char* p = hdBuffer;
    *p = '\0';
    // Bytes beyond MaxBytes are dropped, so 1365 * 3 characters plus the terminator fill the
    // buffer exactly.
    for (int i = 0; i < count && i < MaxBytes; ++i) {
        // A size of 4 leaves room for three characters and a terminator; the next byte's write
        // starts on that terminator, so 0x0A then 0xFF gives "0A FF ".
        std::snprintf(p, 4, "%02X ", bytes[i]);
        p += 3;
    }
    return hdBuffer;
}

const std::string& ModuleDirectory() {
    // The function's own address lets the platform find the library that holds this code. An empty
    // result is not cached, so the lookup runs again on the next call.
    if (moduleDir.empty())
        moduleDir = platform::moduleDirectoryOf(reinterpret_cast<const void*>(&ModuleDirectory));
    return moduleDir;
}

void SetModuleDirectory(const std::string& dir) {
    // Passing "" makes the next ModuleDirectory call look the folder up again.
    moduleDir = dir;
}
