// The session editor's fields: what it reads and writes.
#include "analyzer/tools/session_editor_fields.h"

#include "analyzer/main/program_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string cleanSessionName(std::string_view typed) {
    const auto first = typed.find_first_not_of(' ');
    // Empty or all-blank input gives an empty name, which PicOk_Click refuses without a message.
    if (first == std::string_view::npos)
        return {};
    const auto last = typed.find_last_not_of(' ');
    // Only spaces are cut, not tabs: "  a:b  " becomes "a_b".
    std::string name(typed.substr(first, last - first + 1));
    for (char& c : name)
        if (std::string_view("/\\*?:><|").find(c) != std::string_view::npos)
            c = '_';
    // A leading point would hide the file from a file manager.
    if (name.front() == '.')
        name.front() = '_';
    return name;
}

std::string sessionNameOf(std::string_view fileName) {
    if (fileName.size() >= 4) {
        // Compares the last four characters in lower case, so "Test.3DS" gives "Test"; shorter
        // names come back whole.
        std::string tail(fileName.substr(fileName.size() - 4));
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        if (tail == ".3ds")
            fileName.remove_suffix(4);
    }
    return std::string(fileName);
}

double coordinateOf(std::string_view degrees, std::string_view minutes, std::string_view seconds,
                    bool negative) {
    // For "34", "30", "36": 34 + 0.5 + 0.01 = 34.51.
    const double value = leadingNumber(degrees) + leadingNumber(minutes) / 60 + leadingNumber(seconds) / 3600;
    // The side forces a negative value rather than flipping the sign, so a minus typed in the
    // degrees stays negative.
    return negative ? -std::fabs(value) : value;
}

SessionPosition positionOf(double latitude, double longitude, double altitude) {
    constexpr double NotAvailable = -777;
    SessionPosition p{latitude, longitude, static_cast<float>(altitude)};
    // Only an exact 0, 0 is marked; a 0 latitude with any other longitude stays as given.
    if (latitude == 0 && longitude == 0) {
        p.latitude = NotAvailable;
        p.longitude = NotAvailable;
    }
    if (altitude == 0 && p.latitude == NotAvailable)
        p.altitude = static_cast<float>(NotAvailable);
    return p;
}

namespace {

std::string format(const char* pattern, double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, pattern, v);
    return buf;
}

} // namespace

DmsFields dmsFieldsOf(double coordinate) {
    const double whole = std::fabs(std::trunc(coordinate));
    const double fraction = std::fabs(coordinate) - whole;
    const double minutes = fraction * 60;
    // For -34.51: degrees "34", minutes "30", seconds rounded to hundredths (36.00 despite the
    // float error in 0.51 x 60) and shown as "36.0", positive false; zero is not positive either.
    const double seconds = std::round((minutes - std::trunc(minutes)) * 60 * 100) / 100;
    return {format("%02.0f", whole), format("%02.0f", std::trunc(minutes)), format("%04.1f", seconds),
            coordinate > 0};
}

int frequencyEntryOf(float mhz, int first, int entries) {
    // A NaN or infinite mhz gives entry 0; 95.7 from 88 gives 7, and 120 is held at entries - 1.
    const double whole = std::isfinite(mhz) ? std::trunc(static_cast<double>(mhz)) : first;
    return static_cast<int>(std::clamp(whole - first, 0.0, static_cast<double>(entries - 1)));
}
