#pragma once
// The header of a measurement session and its level-density table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int DensityPoints = 801; // 88.000 to 108.000 MHz in 25 kHz steps
inline constexpr int DensityRows = 71;    // 30 to 100 dBuV
inline constexpr int DensityLowestLevel = 30;
inline constexpr std::size_t ReservedTextSize = 256;

struct SessionHeader {
    std::uint8_t FormatVersion = 0;
    // Bytes as read: no operation sets it, a save writes it back unchanged.
    std::string SpareText;
    std::string Comment;    // UTF-8
    double CreatedAt = 0.0; // OLE date
    float StartMHz = 0.0f;
    float StopMHz = 0.0f;
    std::int32_t Acquisitions = 0;
    double Latitude = 0.0;
    double Longitude = 0.0;
    float Altitude = 0.0f;
    // Exactly ReservedTextSize bytes, as read.
    std::string ReservedText = std::string(ReservedTextSize, '\0');

    bool operator==(const SessionHeader&) const = default;
};

// Cell (p, r) counts the sweeps in which point p was at level r + 30; the
// cells lie point index fastest, as in the file.
class DensityCounts {
public:
    DensityCounts() : cells_(static_cast<std::size_t>(DensityPoints) * DensityRows, 0.0) {}

    double& at(int point, int row) { return cells_[index(point, row)]; }
    double at(int point, int row) const { return cells_[index(point, row)]; }
    std::vector<double>& cells() { return cells_; }
    const std::vector<double>& cells() const { return cells_; }
    void clear() { cells_.assign(cells_.size(), 0.0); }

    bool operator==(const DensityCounts&) const = default;

private:
    static std::size_t index(int point, int row) {
        return static_cast<std::size_t>(point) + static_cast<std::size_t>(DensityPoints) * row;
    }
    std::vector<double> cells_;
};
