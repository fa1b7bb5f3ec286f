#pragma once
// File names as the Windows code spells them, and whole-file rewrites that
// never leave a file half written.
#include <optional>
#include <string>

namespace platform {

// Turns '\' into '/' and, when the file does not exist as spelled, finds an
// existing entry of its folder whose name differs only in letter case.
// Without one the path comes back as spelled (a new file takes that name).
std::string resolvePath(const std::string& path);

std::optional<std::string> readWholeFile(const std::string& path);

// Writes `data` to a temporary file in the same folder and renames it over
// `path`, so a crash or a full disk leaves the previous contents in place.
bool writeFileAtomic(const std::string& path, const std::string& data);

// Directory of the loaded module (shared library or program) that holds
// `address`, ending with '/'; empty when it cannot be found.
std::string moduleDirectoryOf(const void* address);

} // namespace platform
