// The spectrum analyzer's ".3Ds" session file.
#include "analyzer/tools/session_file.h"

#include "platform/windows_1252.h"

#include <bit>
#include <cstring>

// The host's bytes are copied as they are, both for the little-endian numbers and for the raw
// density table, so the build is refused on any other byte order.
static_assert(std::endian::native == std::endian::little, "the session file is little-endian");

namespace {

// Appends the value's object bytes unchanged and with no padding: 1 byte for a uint8_t, 4 for a
// float or int32_t, 8 for a double.
template <typename T> void put(std::string& out, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}

void putText(std::string& out, std::string_view bytes) {
    // Cut first, so that the length still fits the 2-byte prefix that is written before the text.
    bytes = bytes.substr(0, 0xFFFF);
    put(out, static_cast<std::uint16_t>(bytes.size()));
    out.append(bytes);
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // pos_ never passes the size, so the subtraction cannot wrap. A short read leaves both the
    // value and the position unchanged.
    template <typename T> bool get(T& value) {
        if (bytes_.size() - pos_ < sizeof(T))
            return false;
        std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool getBytes(std::size_t n, std::string& out) {
        if (bytes_.size() - pos_ < n)
            return false;
        out.assign(bytes_.substr(pos_, n));
        pos_ += n;
        return true;
    }
    bool getText(std::string& out) {
        std::uint16_t n = 0;
        return get(n) && getBytes(n, out);
    }
    std::size_t left() const { return bytes_.size() - pos_; }
    const char* here() const { return bytes_.data() + pos_; }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

} // namespace

std::string encodeSession(const SessionHeader& h, const DensityCounts& table) {
    std::string out;
    // With both texts empty, the header takes 301 bytes: 1 for the version, 2+2 for the lengths, 8
    // for the date, 4+4+4 for the frequencies and the count, 8+8 for the position, 4 for the
    // altitude and 256 reserved. The 801 × 71 doubles then add 454968 bytes.
    out.reserve(SessionFixedHeaderSize + h.SpareText.size() + h.Comment.size() + DensityTableBytes);
    put(out, h.FormatVersion);
    putText(out, h.SpareText);
    // The comment is converted before putText cuts it, so the 65535 limit counts Windows-1252
    // bytes.
    putText(out, platform::utf8ToWindows1252(h.Comment));
    put(out, h.CreatedAt);
    put(out, h.StartMHz);
    put(out, h.StopMHz);
    put(out, h.Acquisitions);
    put(out, h.Latitude);
    put(out, h.Longitude);
    put(out, h.Altitude);
    // The reserved text is cut or zero-padded to exactly 256 bytes, so the table always starts at
    // the same offset after the texts.
    std::string reserved = h.ReservedText.substr(0, ReservedTextSize);
    reserved.resize(ReservedTextSize, '\0');
    out += reserved;
    const auto& cells = table.cells();
    out.append(reinterpret_cast<const char*>(cells.data()), DensityTableBytes);
    return out;
}

std::optional<SessionHeader> decodeSession(std::string_view bytes, DensityCounts& table) {
    SessionHeader h;
    Reader r(bytes);
    std::string comment;
    // The && chain stops at the first field that runs short.
    const bool ok = r.get(h.FormatVersion) && r.getText(h.SpareText) && r.getText(comment) &&
                    r.get(h.CreatedAt) && r.get(h.StartMHz) && r.get(h.StopMHz) && r.get(h.Acquisitions) &&
                    r.get(h.Latitude) && r.get(h.Longitude) && r.get(h.Altitude) &&
                    r.getBytes(ReservedTextSize, h.ReservedText);
    // The file is rejected when any byte is missing or left over after the table. The table is
    // only written after this check, so on failure the caller's table is unchanged.
    if (!ok || r.left() != DensityTableBytes)
        return std::nullopt;
    h.Comment = platform::windows1252ToUtf8(comment);
    std::memcpy(table.cells().data(), r.here(), DensityTableBytes);
    return h;
}
