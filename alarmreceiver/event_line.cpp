// The alarm receiver's events list: the time-stamped line.
#include "alarmreceiver/event_line.h"

#include "driver/date_time.h"
#include "platform/clock.h"

// The date code counts 372 per year and 31 per month, so it decodes as year × 372 + (month − 1) ×
// 31 + (day − 1).
QString EventLine(std::int32_t dateCode, std::int32_t timeOfDay, const QString& text) {
    const std::int32_t year = dateCode / 372;
    const std::int32_t month = dateCode / 31 % 12 + 1;
    const std::int32_t day = dateCode % 31 + 1;
    // In hundredths of a second: 4512345 gives 12 h, 752 % 60 = 32 min and 45123 % 60 = 3 s, so
    // 12:32:03.
    const std::int32_t hour = timeOfDay / 360000;
    const std::int32_t minute = timeOfDay / 6000 % 60;
    const std::int32_t second = timeOfDay / 100 % 60;
    return QString::asprintf("%04d-%02d-%02d %2d:%02d:%02d: ", year, month, day, hour, minute, second) + text;
}

QString EventLineNow(const QString& text) {
    // A single reading supplies both date and time, so both fields come from the same instant.
    const platform::LocalTime now = platform::clock().localNow();
    return EventLine(DateCode(now), TimeOfDay(now), text);
}
