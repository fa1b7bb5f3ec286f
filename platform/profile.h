#pragma once
// One section of one INI file, read and written by the Windows
// private-profile rules: section and key names match without regard to
// case, the first match wins, a value is the text after '=' without its
// leading blanks, and a write replaces the key's line in place, keeping
// every other line. The file is read at the first read of the object and
// kept for its life: objects are short-lived, made for a few reads.
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Profile {
public:
    Profile(std::string section, std::string path);

    // The raw value, or nothing when the file, section or key is missing.
    std::optional<std::string> read(const std::string& key) const;
    // The leading decimal integer of the value (0 when there is none), or
    // `def` when the key is missing.
    int GetInt(const std::string& key, int def) const;
    // The value cut to `maxLen` characters, or `def` when the key is missing.
    std::string GetString(const std::string& key, const std::string& def, std::size_t maxLen = 4095) const;

    bool WriteString(const std::string& key, const std::string& value);
    bool WriteInt(const std::string& key, int value);

    const std::string& path() const { return path_; }

private:
    const std::vector<std::string>& lines() const;

    std::string section_;
    std::string path_;
    mutable std::optional<std::vector<std::string>> lines_;
};

// The leading decimal integer of a text: blanks, an optional sign, digits;
// 0 when no digit follows.
int leadingInt(const std::string& text);

} // namespace platform
