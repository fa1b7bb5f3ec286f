#pragma once
// The date and time helpers shared by the driver, the alert panel and the
// alarm receiver: a time of day in hundredths of a second since
// local midnight, and a date code with 31 days to every month and 372 to
// every year (year x 372 + (month - 1) x 31 + (day - 1)). Every division
// truncates towards zero, as in the original.
#include "platform/clock.h"

#include <cstdint>

// Hundredths of a second since local midnight on platform::clock().
std::int32_t TimeOfDay();
// Date code of today's local date on platform::clock().
std::int32_t DateCode();
// The same of one reading of the clock, so that a date and a time taken
// together cannot straddle midnight.
std::int32_t TimeOfDay(const platform::LocalTime& now);
std::int32_t DateCode(const platform::LocalTime& now);

bool IsNonNegative(std::int32_t value);
// A real date of the years 1900 to 3000; February 29 in every year divisible
// by 4 (1900 included).
bool IsValidDateCode(std::int32_t code);

// With d1 == 0, (t2 - t1) div 360000 + d2 x 24 (d2 a number of days);
// otherwise the whole hours between the two local moments, as mktime sees
// them, without sign.
std::int32_t HoursBetween(std::int32_t d1, std::int32_t t1, std::int32_t d2, std::int32_t t2);

// 0 Sunday ... 6 Saturday (Zeller's congruence).
std::int32_t WeekDay(std::int32_t code);

struct WeekOfMonthResult {
    std::int32_t quotient;
    std::int32_t remainder;
};
// (WeekDay(code) + day of month) divided by 7.
WeekOfMonthResult WeekOfMonth(std::int32_t code);

// Three-letter names; constant texts. A code whose weekday or month index
// falls outside the table (only negative codes can) gives "".
const char* WeekDayName(std::int32_t code);
const char* WeekDayNameEs(std::int32_t code);
const char* MonthName(std::int32_t code);
const char* MonthNameEs(std::int32_t code);

// The date `days` days later (earlier when negative). A day beyond its
// month's end rolls into the next month even with days == 0.
std::int32_t AddDays(std::int32_t code, std::int32_t days);
