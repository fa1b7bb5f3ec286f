// The spectrum analyzer's session information labels.
#include "analyzer/tools/session_info.h"

#include "analyzer/main/program_state.h"
#include "analyzer/tools/ole_date.h"
#include "platform/gui/language.h"

#include <cmath>
#include <cstdio>

namespace {

// Worked in single precision, as the labels always were.
std::string degreesText(double value, const char* positive, const char* otherwise, int langId) {
    // NaN, the not-available marker and anything past a full turn show the not-available text.
    if (!isAngle(value))
        return notAvailableText(langId);
    // For -33.5, a is 33.5, degrees is 33, m is 30.0, minutes is 30 and s is 0.0, which prints
    // "00.0". The sign only chooses the letter.
    const float a = std::fabs(static_cast<float>(value));
    const float degrees = std::floor(a);
    const float m = (a - degrees) * 60.0f;
    const float minutes = std::floor(m);
    const float s = (m - minutes) * 60.0f;
    char seconds[32];
    // The field is padded to width 4, so 7.5 seconds prints "07.5".
    std::snprintf(seconds, sizeof seconds, "%04.1f", static_cast<double>(s));
    return " " + numberText(degrees) + "°  " + " " + numberText(minutes) + "' " + seconds + "'' " +
           (value > 0 ? positive : otherwise);
}

} // namespace

bool isAngle(double degrees) {
    // A full turn, 360 or -360, still counts as an angle.
    return std::isfinite(degrees) && std::fabs(degrees) <= 360;
}

bool isAltitude(float metres) {
    // The bound is 99999.5 and not 100000, so the rounded value never needs a sixth digit. The
    // -777 marker is refused explicitly.
    return std::isfinite(metres) && std::fabs(metres) < 99999.5f &&
           metres != static_cast<float>(NotAvailableValue);
}

bool isFrequency(float mhz) {
    // The bound is 999.95 because 999.95 would round to "1000.0", past the "#00.0" form.
    return std::isfinite(mhz) && mhz >= 0 && mhz < 999.95f;
}

std::string notAvailableText(int langId) {
    return platform::gui::spanishOrPortuguese(langId) ? "No disponible" : "Not available";
}

std::string acquisitionsText(std::int32_t acquisitions) {
    return std::to_string(acquisitions);
}

std::string latitudeText(double latitude, int langId) {
    return degreesText(latitude, " N ", " S ", langId);
}

std::string longitudeText(double longitude, int langId) {
    return degreesText(longitude, " E ", " W", langId);
}

std::string altitudeText(float altitude, int langId) {
    if (!isAltitude(altitude))
        return notAvailableText(langId);
    const double v = std::round(static_cast<double>(altitude));
    char text[64];
    // round(-0.3) gives -0.0, which is mapped to 0.0 so that it prints "0 mts" and not "-0 mts".
    std::snprintf(text, sizeof text, "%.0f mts", v == 0.0 ? 0.0 : v);
    return text;
}

std::string megahertzText(float mhz, int langId) {
    if (!isFrequency(mhz))
        return notAvailableText(langId);
    char text[64];
    // Small values are zero-padded to width 4, so 8.5 prints "08.5 MHz".
    std::snprintf(text, sizeof text, "%04.1f MHz", static_cast<double>(mhz));
    return text;
}

std::string timeStampText(double oleDate, const QLocale& locale) {
    const auto t = localTimeOfOleDate(oleDate);
    if (!t)
        return {};
    char head[16];
    char tail[32];
    std::snprintf(head, sizeof head, "%02d/", t->day);
    std::snprintf(tail, sizeof tail, "/%04d - %02d:%02d Hs", t->year, t->hour, t->minute);
    // Only the month name follows the locale passed in; the day, year and time stay numeric.
    return head + locale.monthName(t->month, QLocale::ShortFormat).toStdString() + tail;
}
