#pragma once
// Small services the driver leans on: one INI section with range-checked
// reads, file existence, the message pumps, the hex dump of the trace lines
// and the driver's own folder.
#include "platform/profile.h"
#include "platform/pump.h"

#include <cstdint>
#include <string>

class Ini {
public:
    Ini(const std::string& path, const std::string& section);

    // The key's integer, or `def` when the key is missing or the value lies
    // outside min..max (inclusive).
    std::int32_t GetInt(const char* key, std::int32_t min, std::int32_t max, std::int32_t def) const;
    // The key's text without a ';' comment and the blanks before it. The
    // text lives in one buffer shared by every call, valid until the next.
    const char* GetString(const char* key, const char* def) const;
    // The leading number of the key's text; `def` when the key is missing.
    float GetFloat(const char* key, float def) const;
    void WriteInt(const char* key, std::int32_t value);
    void WriteString(const char* key, const char* value);

private:
    platform::Profile profile_;
};

// True when the path names an existing file or folder.
bool FileExists(const std::string& path);

using platform::DispatchOneMessage;
using platform::PumpDelay;
using platform::PumpMessage;

// Each byte as two upper-case hex digits and a blank, in one buffer shared
// by every call. At most 1365 bytes fit.
const char* HexDump(const unsigned char* bytes, int count);

// Folder of the driver library, ending with '/'; empty when unknown. Found
// once and kept.
const std::string& ModuleDirectory();
// Replaces the folder for the rest of the process (tests point the driver
// at a folder of their own).
void SetModuleDirectory(const std::string& dir);
