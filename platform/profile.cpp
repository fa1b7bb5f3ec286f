// INI files, read and written by the Windows private-profile rules.
#include "platform/profile.h"

#include "platform/files.h"

#include <strings.h>

#include <climits>
#include <vector>

namespace platform {
namespace {

// trim removes all of these; keyLine strips only spaces and tabs from a value.
const char* const Blanks = " \t\r\n\v\f";

// An all-blank or empty string gives an empty one.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(Blanks);
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(Blanks);
    return s.substr(b, e - b + 1);
}

bool sameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// One trailing \r is dropped per line and empty inner lines are kept. A final line without \n is
// kept only when non-empty: "a\r\nb" gives {a, b}, and "a\n" gives {a}.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The section named by a "[name]" line, or nothing for other lines.
std::optional<std::string> sectionName(const std::string& line) {
    // The trimmed line must start with '['; text after the first ']' is ignored. So "[ Net ] x"
    // gives "Net" and "[]" gives an empty name.
    const std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return trim(t.substr(1, close - 1));
}

struct KeyLine {
    std::string key;
    std::string value;
};

// The key is trimmed; the value loses only its leading spaces and tabs. So "a = b " gives key "a"
// and value "b ". Any line holding '=' counts, whatever it starts with.
std::optional<KeyLine> keyLine(const std::string& line) {
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    std::string value = line.substr(eq + 1);
    const auto b = value.find_first_not_of(" \t");
    value = b == std::string::npos ? std::string() : value.substr(b);
    return KeyLine{trim(line.substr(0, eq)), value};
}

} // namespace

// Accumulation is clamped at INT_MAX+1 so it can't overflow. The sign then takes that to INT_MIN,
// and the positive side clamps to INT_MAX. So "-99999999999" gives INT_MIN and a sign with no
// digits gives 0.
int leadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i++] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    v = negative ? -v : v;
    if (v > INT_MAX)
        v = INT_MAX;
    return static_cast<int>(v);
}

Profile::Profile(std::string section, std::string path)
    : section_(std::move(section)), path_(std::move(path)) {}

// A missing or unreadable file counts as empty. That empty result is cached too, and the file is
// read again only when WriteString resets the cache.
const std::vector<std::string>& Profile::lines() const {
    if (!lines_) {
        const auto text = readWholeFile(resolvePath(path_));
        lines_ = text ? splitLines(*text) : std::vector<std::string>{};
    }
    return *lines_;
}

// Only the first section of that name is searched: the next header stops it, so later duplicates
// are never seen. Keys before any header are skipped.
std::optional<std::string> Profile::read(const std::string& key) const {
    bool inSection = false;
    for (const std::string& line : lines()) {
        if (auto name = sectionName(line)) {
            if (inSection)
                return std::nullopt;
            inSection = sameName(*name, section_);
            continue;
        }
        if (!inSection)
            continue;
        auto kv = keyLine(line);
        if (kv && sameName(kv->key, key))
            return kv->value;
    }
    return std::nullopt;
}

int Profile::GetInt(const std::string& key, int def) const {
    const auto v = read(key);
    return v ? leadingInt(*v) : def;
}

std::string Profile::GetString(const std::string& key, const std::string& def, std::size_t maxLen) const {
    const auto v = read(key);
    std::string s = v ? *v : def;
    if (s.size() > maxLen)
        s.resize(maxLen);
    return s;
}

bool Profile::WriteString(const std::string& key, const std::string& value) {
    const std::string file = resolvePath(path_);
    // Another writer may have changed the file since this object read it.
    lines_.reset();
    // A copy, so the cache keeps the file's state until the write succeeds.
    std::vector<std::string> lines = this->lines();
    const std::string entry = key + "=" + value;

    // Position of the first matching section header and of the end of its body.
    std::optional<std::size_t> header;
    std::size_t end = lines.size();
    // end is the header after the first match, or the end of the file.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = sectionName(lines[i]);
        if (!name)
            continue;
        if (header) {
            end = i;
            break;
        }
        if (sameName(*name, section_))
            header = i;
    }
    if (!header) {
        lines.push_back("[" + section_ + "]");
        lines.push_back(entry);
    } else {
        bool replaced = false;
        // New keys go after the section's last non-blank line, before blank lines that part it
        // from the next section. With the header at 0, "a=1" at 1, a blank at 2 and "[B]" at 3,
        // the key goes in at 2.
        std::size_t lastContent = *header;
        for (std::size_t i = *header + 1; i < end; ++i) {
            if (!trim(lines[i]).empty())
                lastContent = i;
            auto kv = keyLine(lines[i]);
            // Only the first match is replaced; later duplicates stay.
            if (kv && sameName(kv->key, key)) {
                lines[i] = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), entry);
    }
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    if (!writeFileAtomic(file, out))
        return false;
    lines_ = std::move(lines);
    return true;
}

bool Profile::WriteInt(const std::string& key, int value) {
    return WriteString(key, std::to_string(value));
}

} // namespace platform
