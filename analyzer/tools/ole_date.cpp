// OLE Automation dates of the session files.
#include "analyzer/tools/ole_date.h"

#include <QDate>

#include <cmath>

namespace {

// Day 0 of the scale as a Julian day; both conversions count days from it.
constexpr double MsPerDay = 86400000.0;

qint64 epochJulianDay() {
    return QDate(1899, 12, 30).toJulianDay();
}

} // namespace

double oleDateOf(const platform::LocalTime& t) {
    const double days = static_cast<double>(QDate(t.year, t.month, t.day).toJulianDay() - epochJulianDay());
    const double ms = ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.hundredths * 10.0;
    const double fraction = ms / MsPerDay;
    // Before the epoch the days are negative but the time still counts forward, so its fraction is
    // subtracted: 29 Dec 1899 at 12:00 gives -1 - 0.5 = -1.5.
    return days < 0 ? days - fraction : days + fraction;
}

std::optional<platform::LocalTime> localTimeOfOleDate(double date) {
    // 1 Jan 100 and 31 Dec 9999, the limits of the type.
    if (!std::isfinite(date) || date < -657434.0 || date >= 2958466.0)
        return std::nullopt;
    // trunc splits -1.5 into day -1 and 12:00, undoing oleDateOf.
    double whole = std::trunc(date);
    auto ms = static_cast<qint64>(std::llround(std::fabs(date - whole) * MsPerDay));
    // Rounding can reach a full day, as with 0.9999999999; the day then steps one away from zero
    // and the time becomes midnight.
    if (ms >= static_cast<qint64>(MsPerDay)) {
        ms -= static_cast<qint64>(MsPerDay);
        whole += date < 0 ? -1.0 : 1.0;
    }
    const QDate d = QDate::fromJulianDay(epochJulianDay() + static_cast<qint64>(whole));
    platform::LocalTime t;
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.hundredths = static_cast<int>(ms / 10 % 100);
    return t;
}
