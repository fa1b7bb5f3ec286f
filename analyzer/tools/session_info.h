#pragma once
// The texts of the session information labels.
#include <QLocale>

#include <cstdint>
#include <string>

// The value that marks a position or altitude as unknown.
inline constexpr double NotAvailableValue = -777.0;

// Whether a header value can stand for what its field holds; any other
// (the not-available value, NaN, a value no label holds) is shown as not
// available.
bool isAngle(double degrees);  // finite, at most a full turn either way
bool isAltitude(float metres); // finite, the five digits of "####0" at most
bool isFrequency(float mhz);   // finite, 0 up to the three digits of "#00.0"

std::string notAvailableText(int langId);
// "####0": the plain integer.
std::string acquisitionsText(std::int32_t acquisitions);
// Degrees, minutes and seconds, e.g. " 33°   30' 00.0''  S ".
std::string latitudeText(double latitude, int langId);
std::string longitudeText(double longitude, int langId);
std::string altitudeText(float altitude, int langId);
// "#00.0 MHz": "88.0 MHz", "108.0 MHz".
std::string megahertzText(float mhz, int langId);
// "dd/mmm/YYYY - HH:MM Hs" with the locale's short month name; empty for a
// value that is no date.
std::string timeStampText(double oleDate, const QLocale& locale);
