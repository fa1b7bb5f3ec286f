// Module1: the state the program's windows share, and its number texts.
#include "analyzer/main/program_state.h"

#include <charconv>
#include <cmath>

Module1State Module1;

// Reads " -3.25x" as -3.25 and "12.5.3" as 12.5, since the scan stops at a second point; a blank
// between the '-' and the digits gives 0.
double leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    std::size_t end = i;
    bool point = false;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || (text[end] == '.' && !point))) {
        point = point || text[end] == '.';
        ++end;
    }
    // from_chars, unlike strtod, ignores the locale Qt sets from the environment.
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + end, v);
    // An empty digit range, as in "abc" or a lone "-", gives 0.
    if (ec != std::errc() || ptr == text.data() + i)
        return 0.0;
    return negative ? -v : v;
}

NumberStart numberStartOf(std::string_view text) {
    const auto digitAt = [text](std::size_t i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        return NumberStart::None;
    if (text[i] == '-' || text[i] == '+')
        ++i;
    if (digitAt(i))
        return NumberStart::Digit;
    // "-.5" counts as Point, while a lone "." or ".x" counts as None.
    return i < text.size() && text[i] == '.' && digitAt(i + 1) ? NumberStart::Point : NumberStart::None;
}

namespace {

std::string shortestText(double value, int digits) {
    // Zero, -0.0 included, and NaN or infinities all give "0", never "-0".
    if (value == 0.0 || !std::isfinite(value))
        return "0";
    char buf[64];
    // The general format with a precision drops trailing zeros; for a double it uses an exponent
    // only below 1e-4 or from 1e15 up.
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    return ec == std::errc() ? std::string(buf, ptr) : "0";
}

} // namespace

std::string numberText(double value) {
    return shortestText(value, 15);
}

std::string numberText(float value) {
    return shortestText(static_cast<double>(value), 7);
}

double tunedFrequencyOf(const StationRecord& station) {
    // A FrequencyText of "981.5" gives 981.5 for a half step.
    return leadingNumber(station.Frequency.empty() ? station.FrequencyText : station.Frequency);
}

std::string strText(double value) {
    // 98.1 gives " 98.1"; -0.0 is not below zero and gives " 0".
    return (value < 0 ? "" : " ") + numberText(value);
}

std::string printNumberText(float value) {
    // 2.5f gives " 2.5 ".
    return (value < 0.0f ? "" : " ") + numberText(value) + " ";
}
