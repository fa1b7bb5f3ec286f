// Date and time helpers: the packed time of day and date code,
// the checks, hours between two moments, weekdays, names and day arithmetic.
#include "driver/date_time.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Every month gets 31 slots and every year 372, whatever the month's length. So 30 February and 31
// April have codes, and validity is a separate check. code(2024, 3, 3) is 752992.
constexpr std::int32_t code(std::int32_t year, std::int32_t month, std::int32_t day) {
    return year * 372 + (month - 1) * 31 + (day - 1);
}

// Hundredths of a second since midnight: 360000 per hour and 6000 per minute. So 13:59:30.25 is
// 5037025, and the last hundredth of a day is 8639999.
constexpr std::int32_t tod(std::int32_t h, std::int32_t m, std::int32_t s = 0, std::int32_t hs = 0) {
    return h * 360000 + m * 6000 + s * 100 + hs;
}

// now has no initial value here, so each test sets it before reading the clock.
class FakeClock final : public platform::Clock {
public:
    std::uint32_t tickMs() override { return 0; }
    platform::LocalTime localNow() override { return now; }
    platform::LocalTime now;
};

// The fake clock is installed before each test body and removed afterwards, so no later test uses
// a clock that has been destroyed.
class WithFakeClock : public ::testing::Test {
protected:
    WithFakeClock() { platform::setClock(&clock); }
    ~WithFakeClock() override { platform::setClock(nullptr); }
    FakeClock clock;
};

// Sets TZ for one test and puts the previous value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ"))
            previous_ = old;
        // tzset makes the C library reread TZ. Without it, mktime could keep using the zone it had
        // already loaded.
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        // The earlier TZ is put back, or the variable removed if there was none, and tzset runs
        // again so the restored zone takes effect.
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at construction.
    std::optional<std::string> previous_;
};

// ---- TimeOfDay and DateCode -------------------------------------------------

struct TimeCase {
    int hour, minute, second, hundredths;
    std::int32_t expected;
};

// Joins the fake clock fixture with parameters, so every case sets its own local time.
class TimeOfDayTest : public WithFakeClock, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeOfDayTest, PacksTheLocalClockInHundredths) {
    const TimeCase& c = GetParam();
    clock.now = {2024, 3, 3, c.hour, c.minute, c.second, c.hundredths};
    EXPECT_EQ(TimeOfDay(), c.expected);
}

// 13 * 360000 + 59 * 6000 + 30 * 100 + 25 is 5037025, and one minute plus one second is 6100.
INSTANTIATE_TEST_SUITE_P(Cases, TimeOfDayTest,
                         ::testing::Values(TimeCase{13, 59, 30, 25, 5037025}, TimeCase{0, 0, 0, 0, 0},
                                           TimeCase{23, 59, 59, 99, 8639999}, TimeCase{0, 0, 0, 1, 1},
                                           TimeCase{1, 0, 0, 0, 360000}, TimeCase{0, 1, 1, 0, 6100}));

TEST_F(WithFakeClock, DateCodeOfThirdMarch2024) {
    clock.now = {2024, 3, 3, 12, 0, 0, 0};
    // 2024 * 372 + 2 * 31 + 2 is 752992.
    EXPECT_EQ(DateCode(), 752992);
}

TEST_F(WithFakeClock, DateCodeOfFirstAndLastDayOfAYear) {
    clock.now = {2025, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(DateCode(), 2025 * 372);
    clock.now = {2025, 12, 31, 23, 59, 59, 99};
    // 31 December is month index 11 and day index 30: 11 * 31 + 30 is 371.
    EXPECT_EQ(DateCode(), 2025 * 372 + 371);
}

// This runs on whatever clock is installed with no fake set, so only the range and the date's
// validity can be checked.
TEST(SystemClock, GivesATimeOfDayInRangeAndAValidDate) {
    const std::int32_t t = TimeOfDay();
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 8639999);
    EXPECT_TRUE(IsValidDateCode(DateCode()));
}

// ---- IsNonNegative and IsValidDateCode ----------------------------------------

TEST(IsNonNegative, FalseForEveryNegativeValue) {
    EXPECT_FALSE(IsNonNegative(-1));
    EXPECT_FALSE(IsNonNegative(INT32_MIN));
    EXPECT_TRUE(IsNonNegative(0));
    EXPECT_TRUE(IsNonNegative(1));
    EXPECT_TRUE(IsNonNegative(INT32_MAX));
}

struct ValidCase {
    const char* name;
    std::int32_t code;
    bool valid;
};

class IsValidDateCodeTest : public ::testing::TestWithParam<ValidCase> {};

TEST_P(IsValidDateCodeTest, Decides) {
    EXPECT_EQ(IsValidDateCode(GetParam().code), GetParam().valid);
}

// Every fourth year is a leap year here, so 29 February of 1900 and 2100 are valid. Years run from
// 1900 to 3000. Code 0 is year 0 and invalid, as is any negative code.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsValidDateCodeTest,
    ::testing::Values(
        ValidCase{"Feb29_2024", code(2024, 2, 29), true}, ValidCase{"Feb29_2023", code(2023, 2, 29), false},
        ValidCase{"Feb29_1900", code(1900, 2, 29), true}, ValidCase{"Feb29_2100", code(2100, 2, 29), true},
        ValidCase{"Feb30_2024", code(2024, 2, 30), false}, ValidCase{"Feb28_2023", code(2023, 2, 28), true},
        ValidCase{"Apr31", code(2024, 4, 31), false}, ValidCase{"Apr30", code(2024, 4, 30), true},
        ValidCase{"Jun31", code(2024, 6, 31), false}, ValidCase{"Jan31", code(2024, 1, 31), true},
        ValidCase{"Jan1_1899", code(1899, 1, 1), false}, ValidCase{"Dec31_1899", code(1899, 12, 31), false},
        ValidCase{"Jan1_1900", code(1900, 1, 1), true}, ValidCase{"Dec31_3000", code(3000, 12, 31), true},
        ValidCase{"Jan1_3001", code(3001, 1, 1), false}, ValidCase{"MinusOne", -1, false},
        ValidCase{"Zero", 0, false}, ValidCase{"Negative", -752992, false}),
    [](const ::testing::TestParamInfo<ValidCase>& info) { return std::string(info.param.name); });

// ---- HoursBetween -------------------------------------------------------------

TEST(HoursBetween, ZeroFirstDateReadsTheSecondPairAsASpan) {
    // With a first date of 0 the second pair is a span in days and hundredths. 2 days and 360000
    // hundredths give 2 * 24 + 1 = 49 hours, and 359999 hundredths fall short of an hour.
    EXPECT_EQ(HoursBetween(0, 0, 2, 360000), 49);
    EXPECT_EQ(HoursBetween(0, 0, 0, 359999), 0);
    // 1 day plus 2 hours minus 5 hours gives 21.
    EXPECT_EQ(HoursBetween(0, tod(5, 0), 1, tod(2, 0)), 21);
    // The span keeps its sign and truncates towards zero.
    EXPECT_EQ(HoursBetween(0, tod(3, 0), 0, 0), -3);
    EXPECT_EQ(HoursBetween(0, 359999, 0, 0), 0);
    // A span of -1 day gives -24.
    EXPECT_EQ(HoursBetween(0, 0, -1, 0), -24);
}

struct HoursCase {
    const char* name;
    std::int32_t d1, t1, d2, t2;
    std::int32_t expected;
};

class HoursBetweenTest : public ::testing::TestWithParam<HoursCase> {};

// Swapping the two moments must give the same non-negative count, so for real dates the result is
// the distance in whole hours.
TEST_P(HoursBetweenTest, WholeHoursEitherWay) {
    const HoursCase& c = GetParam();
    EXPECT_EQ(HoursBetween(c.d1, c.t1, c.d2, c.t2), c.expected);
    EXPECT_EQ(HoursBetween(c.d2, c.t2, c.d1, c.t1), c.expected);
}

// 28 February 2024 23:00 to 1 March 01:00 is 1 + 24 + 1 = 26 hours because 29 February exists. 1
// March 10:00 to 3 March 09:00 is 48 - 1 = 47.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoursBetweenTest,
    ::testing::Values(
        HoursCase{"SameDay", code(2024, 3, 1), tod(10, 0), code(2024, 3, 1), tod(13, 30), 3},
        HoursCase{"UnderAnHour", code(2024, 3, 1), tod(10, 0), code(2024, 3, 1), tod(10, 59, 59, 99), 0},
        HoursCase{"SameMoment", code(2024, 3, 1), tod(10, 0), code(2024, 3, 1), tod(10, 0), 0},
        HoursCase{"AcrossLeapDay", code(2024, 2, 28), tod(23, 0), code(2024, 3, 1), tod(1, 0), 26},
        HoursCase{"AcrossYearEnd", code(2023, 12, 31), tod(22, 0), code(2024, 1, 1), tod(2, 0), 4},
        HoursCase{"TwoDays", code(2024, 3, 1), tod(10, 0), code(2024, 3, 3), tod(9, 0), 47},
        // mktime reads 30 February 2024 as 1 March.
        HoursCase{"ImpossibleDateNormalised", code(2024, 2, 30), tod(5, 0), code(2024, 3, 1), tod(0, 0), 5}),
    [](const ::testing::TestParamInfo<HoursCase>& info) { return std::string(info.param.name); });

TEST(HoursBetween, LetsMktimeDecideDaylightSaving) {
    // Central European rules without needing tzdata: 31 March 2024 has 23 hours.
    const ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
    // Both moments are local wall times given to mktime, so the spring change day has 23 hours,
    // the autumn one 25 and a July day 24.
    EXPECT_EQ(HoursBetween(code(2024, 3, 30), tod(12, 0), code(2024, 3, 31), tod(12, 0)), 23);
    EXPECT_EQ(HoursBetween(code(2024, 10, 26), tod(12, 0), code(2024, 10, 27), tod(12, 0)), 25);
    EXPECT_EQ(HoursBetween(code(2024, 7, 1), tod(12, 0), code(2024, 7, 2), tod(12, 0)), 24);
}

// ---- WeekDay, WeekOfMonth and the names ---------------------------------------

struct WeekDayCase {
    const char* name;
    std::int32_t code;
    std::int32_t weekDay;
};

class WeekDayTest : public ::testing::TestWithParam<WeekDayCase> {};

// 3 March 2024 was a Sunday, so its code gives 0 and 2 March gives 6.
TEST_P(WeekDayTest, SundayIsZero) {
    EXPECT_EQ(WeekDay(GetParam().code), GetParam().weekDay);
}

INSTANTIATE_TEST_SUITE_P(Cases, WeekDayTest,
                         ::testing::Values(WeekDayCase{"Mar3_2024", code(2024, 3, 3), 0},
                                           WeekDayCase{"Jan1_2024", code(2024, 1, 1), 1},
                                           WeekDayCase{"Feb29_2000", code(2000, 2, 29), 2},
                                           WeekDayCase{"Dec31_1999", code(1999, 12, 31), 5},
                                           WeekDayCase{"Jan1_1901", code(1901, 1, 1), 2},
                                           WeekDayCase{"Mar2_2024", code(2024, 3, 2), 6}),
                         [](const ::testing::TestParamInfo<WeekDayCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(WeekDay, MatchesTheCalendarForEveryDayFrom1901To2099) {
    // 1901 to 2099 is where the every-fourth-year leap rule is the Gregorian
    // one, so timegm is an independent reference.
    int checked = 0;
    // AddDays(c, 1) skips codes of impossible dates, so each real day is visited once: 199 years
    // of 365 days plus 49 leap days is 72684.
    for (std::int32_t c = code(1901, 1, 1); c <= code(2099, 12, 31); c = AddDays(c, 1)) {
        std::tm tm{};
        // Decodes the code the way code() builds it: year c / 372, month index c / 31 % 12 and day
        // c % 31 + 1.
        tm.tm_year = c / 372 - 1900;
        tm.tm_mon = c / 31 % 12;
        tm.tm_mday = c % 31 + 1;
        tm.tm_hour = 12;
        // Noon in UTC keeps the weekday clear of any offset. The day check then catches a code
        // that timegm moved to another date.
        const std::time_t t = timegm(&tm);
        std::tm back{};
        gmtime_r(&t, &back);
        ASSERT_TRUE(IsValidDateCode(c)) << c;
        ASSERT_EQ(back.tm_mday, c % 31 + 1) << c;
        ASSERT_EQ(WeekDay(c), back.tm_wday) << c;
        ++checked;
    }
    EXPECT_EQ(checked, 72684);
}

TEST(WeekOfMonth, QuotientAndRemainderOfWeekDayPlusDay) {
    // WeekDay plus day, divided by 7. For 31 March 2024, Sunday 0, this is 31 = 4 * 7 + 3. For 1
    // March, Friday 5, it is 6 = 0 * 7 + 6. For 2 March, Saturday 6, it is 8 = 1 * 7 + 1.
    const WeekOfMonthResult lastSunday = WeekOfMonth(code(2024, 3, 31));
    EXPECT_EQ(lastSunday.quotient, 4);
    EXPECT_EQ(lastSunday.remainder, 3);
    const WeekOfMonthResult firstFriday = WeekOfMonth(code(2024, 3, 1));
    EXPECT_EQ(firstFriday.quotient, 0);
    EXPECT_EQ(firstFriday.remainder, 6);
    const WeekOfMonthResult firstSaturday = WeekOfMonth(code(2024, 3, 2));
    EXPECT_EQ(firstSaturday.quotient, 1);
    EXPECT_EQ(firstSaturday.remainder, 1);
}

TEST(WeekDayName, EnglishAndSpanishFromSunday) {
    const char* const english[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const char* const spanish[] = {"Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"};
    for (int i = 0; i < 7; ++i) {
        // Starting from Sunday 3 March 2024, the day i later has weekday i.
        const std::int32_t c = code(2024, 3, 3 + i);
        EXPECT_STREQ(WeekDayName(c), english[i]) << i;
        EXPECT_STREQ(WeekDayNameEs(c), spanish[i]) << i;
    }
}

TEST(MonthName, EveryMonthOnItsFirstAndLastCodeDay) {
    const char* const english[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* const spanish[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                   "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    for (int m = 1; m <= 12; ++m) {
        // Day 31 has a code in every month, February included, and still names its month.
        for (int d : {1, 15, 31}) {
            const std::int32_t c = code(2024, m, d);
            EXPECT_STREQ(MonthName(c), english[m - 1]) << m << "/" << d;
            EXPECT_STREQ(MonthNameEs(c), spanish[m - 1]) << m << "/" << d;
        }
    }
}

TEST(MonthName, NegativeCodeOutsideTheTableGivesEmptyText) {
    // -40 splits into month index -1; the original would read before its table.
    EXPECT_STREQ(MonthName(-40), "");
    EXPECT_STREQ(MonthNameEs(-40), "");
}

// ---- AddDays ------------------------------------------------------------------

struct AddDaysCase {
    const char* name;
    std::int32_t from;
    std::int32_t days;
    std::int32_t expected;
};

class AddDaysTest : public ::testing::TestWithParam<AddDaysCase> {};

TEST_P(AddDaysTest, Gives) {
    const AddDaysCase& c = GetParam();
    EXPECT_EQ(AddDays(c.from, c.days), c.expected);
}

// Adding 0 days normalises an impossible code: 30 February 2024 becomes 1 March, 30 February 2023
// becomes 2 March, and 31 April becomes 1 May. 25 * 1461 days take 2000 to 2100 because every
// fourth year has 366 days.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddDaysTest,
    ::testing::Values(AddDaysCase{"Feb28_2024_plus1", code(2024, 2, 28), 1, code(2024, 2, 29)},
                      AddDaysCase{"Feb28_2023_plus1", code(2023, 2, 28), 1, code(2023, 3, 1)},
                      AddDaysCase{"Dec31_2024_plus1", code(2024, 12, 31), 1, code(2025, 1, 1)},
                      AddDaysCase{"Jan1_2024_minus1", code(2024, 1, 1), -1, code(2023, 12, 31)},
                      AddDaysCase{"Jan31_2024_plus30", code(2024, 1, 31), 30, code(2024, 3, 1)},
                      AddDaysCase{"Feb28_2100_plus1", code(2100, 2, 28), 1, code(2100, 2, 29)},
                      AddDaysCase{"Mar1_2024_minus1", code(2024, 3, 1), -1, code(2024, 2, 29)},
                      AddDaysCase{"Mar1_2023_minus1", code(2023, 3, 1), -1, code(2023, 2, 28)},
                      AddDaysCase{"Zero", code(2024, 6, 15), 0, code(2024, 6, 15)},
                      AddDaysCase{"Feb30_2024_zero", code(2024, 2, 30), 0, code(2024, 3, 1)},
                      AddDaysCase{"Feb30_2023_zero", code(2023, 2, 30), 0, code(2023, 3, 2)},
                      AddDaysCase{"Apr31_zero", code(2024, 4, 31), 0, code(2024, 5, 1)},
                      AddDaysCase{"LeapYearForward", code(2024, 1, 1), 366, code(2025, 1, 1)},
                      AddDaysCase{"LeapYearBackward", code(2025, 1, 1), -366, code(2024, 1, 1)},
                      AddDaysCase{"TwentyFiveFourYearCycles", code(2000, 1, 1), 25 * 1461, code(2100, 1, 1)},
                      AddDaysCase{"BackAcrossManyMonths", code(2024, 3, 15), -75, code(2023, 12, 31)}),
    [](const ::testing::TestParamInfo<AddDaysCase>& info) { return std::string(info.param.name); });

TEST(AddDays, ForwardAndBackAgainReturnsToTheStart) {
    const std::int32_t start = code(2023, 6, 15);
    // For every n from -800 to 800, the day reached from 15 June 2023 must be a valid code, and
    // AddDays(-n) must lead back to the start.
    for (std::int32_t n = -800; n <= 800; ++n) {
        const std::int32_t there = AddDays(start, n);
        ASSERT_TRUE(IsValidDateCode(there)) << n;
        ASSERT_EQ(AddDays(there, -n), start) << n;
    }
}

} // namespace
