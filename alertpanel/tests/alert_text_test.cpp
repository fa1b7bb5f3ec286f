// The alert texts, the alert line and the SMS address rule.
#include "alertpanel/alert_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Gives hundredths of a second since midnight, plus 59.99 s so that seconds never round up the
// minute: at(9, 5) = 3240000 + 30000 + 5999 = 3275999, shown as " 9:05".
constexpr std::int32_t at(int hour, int minute) {
    return hour * 360000 + minute * 6000 + 59 * 100 + 99;
}

TEST(AlertLine, HourIsBlankPaddedAndTheTextsAreTheKinds) {
    const struct {
        int kind;
        std::int32_t value, limit, time;
        const char* line;
    } cases[] = {
        {2, 45, 30, at(9, 5), " 9:05 Silence detected for 45 seconds (max value is 30 secs.)"},
        {0, 112, 100, at(14, 30), "14:30 Modulation is  112 % (max value is 100 %)"},
        {1, 31, 50, at(0, 0), " 0:00 Carrier level is 31 dB (min value is 50 dB)"},
        {1, -4, 50, at(23, 59), "23:59 Carrier level is -4 dB (min value is 50 dB)"},
    };
    for (const auto& c : cases) {
        const auto text = AlertText(c.kind, c.value, c.limit);
        ASSERT_TRUE(text) << c.kind;
        EXPECT_EQ(AlertLine(c.time, *text), c.line);
    }
    // The 61 characters also fix the exact spacing of the line.
    EXPECT_EQ(AlertLine(at(9, 5), *AlertText(2, 45, 30)).size(), 61u);
}

TEST(AlertLine, LongestLineIs79Characters) {
    // INT_MIN gives the longest digit strings for the value and the limit, so 79 is the upper
    // bound on a line's length.
    const auto text = AlertText(2, INT_MIN, INT_MIN);
    ASSERT_TRUE(text);
    EXPECT_EQ(AlertLine(at(23, 59), *text).size(), 79u);
}

// Only kinds 0, 1 and 2 have a text.
TEST(AlertText, NoTextForAnotherKind) {
    for (int kind : {3, -1, 1000})
        EXPECT_FALSE(AlertText(kind, 1, 1)) << kind;
}

// The address is the text before the first "$" (none if there is no "$"), then the phone number,
// then "@", then the text after the first "@" (the whole format if there is none). "x@y$@z" gives
// "x@y" + "123" + "@" + "y$@z". A phone number that holds "@" is used as it is.
TEST(SmsAddress, NumberGoesWhereTheFormatSays) {
    const struct {
        const char* phone;
        const char* format;
        const char* address;
    } cases[] = {
        {"123", "$@D", "123@D"},
        {"123", "9$@D", "9123@D"},
        {"123", "D", "123@D"},
        {"123", "", "123@"},
        {"12", "pre$post", "pre12@pre$post"},
        {"a@b", "9$@D", "a@b"},
        {"123", "@sms.test", "123@sms.test"},
        {"123", "x@y$@z", "x@y123@y$@z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmsAddress(c.phone, c.format), c.address) << c.phone << " " << c.format;
}

} // namespace
