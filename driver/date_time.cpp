// The driver's date and time helpers.
#include "driver/date_time.h"

#include "platform/clock.h"

#include <ctime>

namespace {

// Indexed by WeekDay: 0 is Sunday, 6 is Saturday.
const char* const WeekDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const WeekDaysEs[] = {"Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"};
// Indexed by the 0-based month part of a date code, code / 31 % 12.
const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const MonthsEs[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

constexpr std::int32_t HundredthsPerHour = 360000;

std::int32_t yearOf(std::int32_t code) {
    return code / 372;
}
std::int32_t monthOf(std::int32_t code) {
    return code / 31 % 12 + 1;
}
std::int32_t dayOf(std::int32_t code) {
    return code % 31 + 1;
}

bool leapYear(std::int64_t year) {
    return year % 4 == 0;
}

// Month 1..12; February follows the year.
std::int64_t monthLength(std::int64_t month, std::int64_t year) {
    static const std::int64_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // lengths[month - 1] needs a month in 1..12. IsValidDateCode checks the month first, and
    // AddDays normalises it.
    return month == 2 && leapYear(year) ? 29 : lengths[month - 1];
}

template <std::size_t N> const char* entry(const char* const (&table)[N], std::int32_t index) {
    // An out-of-range index gives "" instead of reading past the table; for negative codes,
    // WeekDay and the month index can be negative.
    return index >= 0 && index < static_cast<std::int32_t>(N) ? table[index] : "";
}

// tm_isdst -1 makes mktime decide daylight saving for that local moment; tm_mon is 0-based.
std::time_t localCalendarTime(std::int32_t code, std::int32_t t) {
    std::tm tm{};
    tm.tm_sec = t / 100 % 60;
    tm.tm_min = t / 6000 % 60;
    tm.tm_hour = t / HundredthsPerHour;
    tm.tm_mday = dayOf(code);
    tm.tm_mon = code / 31 % 12;
    tm.tm_year = yearOf(code) - 1900;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

} // namespace

std::int32_t TimeOfDay(const platform::LocalTime& now) {
    // 12:30:05.25 gives 12 × 360000 + 30 × 6000 + 5 × 100 + 25 = 4500525.
    return now.hour * HundredthsPerHour + now.minute * 6000 + now.second * 100 + now.hundredths;
}

std::int32_t DateCode(const platform::LocalTime& now) {
    // 2024-03-03 gives 2024 × 372 + 2 × 31 + 2 = 752992.
    return now.year * 372 + (now.month - 1) * 31 + (now.day - 1);
}

std::int32_t TimeOfDay() {
    return TimeOfDay(platform::clock().localNow());
}

std::int32_t DateCode() {
    return DateCode(platform::clock().localNow());
}

bool IsNonNegative(std::int32_t value) {
    return value >= 0;
}

bool IsValidDateCode(std::int32_t code) {
    if (code == -1)
        return false;
    const std::int32_t year = yearOf(code);
    if (year < 1900 || year > 3000)
        return false;
    const std::int32_t month = monthOf(code);
    if (month < 1 || month > 12)
        return false;
    const std::int32_t day = dayOf(code);
    // February allows 29 here and the leap test below decides; other months use the table, so
    // April 31 fails.
    if (day < 1 || day > (month == 2 ? 29 : monthLength(month, year)))
        return false;
    return !(month == 2 && day == 29) || leapYear(year);
}

std::int32_t HoursBetween(std::int32_t d1, std::int32_t t1, std::int32_t d2, std::int32_t t2) {
    // 64-bit arithmetic keeps arbitrary arguments free of overflow; the
    // result is cut to 32 bits as the original's would be.
    if (d1 == 0)
        return static_cast<std::int32_t>((std::int64_t{t2} - t1) / HundredthsPerHour + std::int64_t{d2} * 24);
    // Both moments go through mktime, so the local zone and daylight-saving shifts count. The
    // seconds are cut to whole hours towards zero.
    const std::int64_t seconds = static_cast<std::int64_t>(localCalendarTime(d1, t1)) -
                                 static_cast<std::int64_t>(localCalendarTime(d2, t2));
    const std::int64_t hours = seconds / 3600;
    return static_cast<std::int32_t>(hours < 0 ? -hours : hours);
}

std::int32_t WeekDay(std::int32_t code) {
    std::int32_t y = yearOf(code);
    std::int32_t m = monthOf(code);
    const std::int32_t d = dayOf(code);
    // The congruence counts January and February as months 13 and 14 of the year before.
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    // 2024-03-03 gives (3 + 10 + 2530 - 20 + 5 - 1) % 7 = 0, a Sunday.
    return (d + 26 * (m + 1) / 10 + 125 * y / 100 - y / 100 + y / 400 - 1) % 7;
}

WeekOfMonthResult WeekOfMonth(std::int32_t code) {
    // 2024-03-03 gives 0 + 3 = 3, so the quotient is 0 and the remainder is 3.
    const std::int32_t n = WeekDay(code) + dayOf(code);
    return {n / 7, n % 7};
}

const char* WeekDayName(std::int32_t code) {
    return entry(WeekDays, WeekDay(code));
}

const char* WeekDayNameEs(std::int32_t code) {
    return entry(WeekDaysEs, WeekDay(code));
}

const char* MonthName(std::int32_t code) {
    // The index here is 0-based, unlike monthOf.
    return entry(Months, code / 31 % 12);
}

const char* MonthNameEs(std::int32_t code) {
    return entry(MonthsEs, code / 31 % 12);
}

std::int32_t AddDays(std::int32_t code, std::int32_t days) {
    std::int64_t y = yearOf(code);
    std::int64_t m = monthOf(code);
    // `d` may leave its month's range; the loop below carries it across month and year ends.
    std::int64_t d = std::int64_t{dayOf(code)} + days;
    // A negative code can split into month 0 or below; read it as the same
    // month of the year before so the month table is never left.
    if (m < 1) {
        m += 12;
        y -= 1;
    }
    // For 2024-02-15 plus 30 days, d = 45; subtracting February's 29 days gives March 16.
    while (d < 1 || d > monthLength(m, y)) {
        if (d >= 1) {
            d -= monthLength(m, y);
            if (++m > 12) {
                m = 1;
                ++y;
            }
        } else {
            if (--m < 1) {
                m = 12;
                --y;
            }
            d += monthLength(m, y);
        }
    }
    return static_cast<std::int32_t>(y * 372 + (m - 1) * 31 + (d - 1));
}
