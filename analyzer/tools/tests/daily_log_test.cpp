// The daily log read back: hours, fields, the event lists and the report.
#include "analyzer/tools/daily_log.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace daily_log;

// Runs analyse on a fresh state and then fillHourLabels, the same order the window uses, so hours
// with no line still get their labels.
std::unique_ptr<Module1State> analysed(const std::string& text) {
    auto tables = std::make_unique<Module1State>();
    analyse(text, *tables);
    fillHourLabels(*tables);
    return tables;
}

// A line as the driver writes it: the hour, then each value followed by a blank.
std::string driverLine(int hour, const std::string& values) {
    // A driver line is the hour and a blank, then the values, which already end in a blank, then
    // CR LF.
    return std::to_string(hour) + " " + values + "\r\n";
}

std::string fullDay(int lines) {
    std::string text;
    for (int h = 0; h < lines; ++h)
        text += driverLine(h, "98.5123 -10.2 -10.4 5.3 2.31 2.5 0 1 0 ");
    return text;
}

// An hour is one or two digits followed by a blank. "24" and "123" are rejected because they are
// out of range or too long, "x7" because it does not start with digits, and a bare "7" because no
// blank follows it.
TEST(DailyLog, HoursAreOneOrTwoDigitsFrom0To23) {
    const struct {
        const char* line;
        std::optional<int> hour;
    } cases[] = {{"7 98.5 ", 7},           {"07 98.5 ", 7},         {"23 1 ", 23},
                 {"24 1 ", std::nullopt},  {"x7 1 ", std::nullopt}, {"7", std::nullopt},
                 {"123 1 ", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(lineHour(c.line), c.hour) << c.line;
}

// HourLines is indexed by hour + 1, and HourValues by 9 * hour + field with fields 1 to 9. Hour
// 7's first value is therefore at 9 * 7 + 1 = 64.
TEST(DailyLog, OneDigitHourIsStoredWithALeadingZeroAndSplitIntoNineFields) {
    const auto t = analysed("7 98.5 -10.2 -10.4 5.3 2.31 2.5 0 1 0 \r\n");
    EXPECT_EQ(t->HourLines[8], "07 98.5 -10.2 -10.4 5.3 2.31 2.5 0 1 0 ");
    EXPECT_EQ(t->HourValues[9 * 7 + 1], "98.5");
    EXPECT_EQ(t->HourValues[9 * 7 + 5], "2.31");
    EXPECT_EQ(t->HourValues[9 * 7 + 9], "0");
    EXPECT_EQ(t->HourLines[1], "");
    EXPECT_EQ(t->HourValues[1], "0"); // hour 0 absent

    // Each list item is the two-digit hour, 13 blanks, then the value.
    EXPECT_EQ(listItems(1, *t)[7], "07" + std::string(13, ' ') + "98.5");
    EXPECT_EQ(listItems(2, *t)[7], "07" + std::string(13, ' ') + "2.31");
    EXPECT_EQ(listItems(1, *t)[0], "00" + std::string(13, ' ') + "0");
}

TEST(DailyLog, ShortLinesRepeatedHoursAndStrayHours) {
    // A line with only five numbers leaves fields 6 to 9 empty rather than taking values from the
    // next line.
    const auto t = analysed("3 1 2 3 4 5\r\n" // five numbers, no trailing blank
                            "5 10 0 0 0 0 0 0 0 0 \r\n"
                            "5 50 0 0 0 0 0 0 0 0 \r\n" // the later line of an hour wins
                            "24 99 0 0 0 0 0 0 0 0 \r\n"
                            "x7 88 0 0 0 0 0 0 0 0 \r\n");
    const auto v = [&](int hour, int field) {
        return t->HourValues[static_cast<std::size_t>(9 * hour + field)];
    };
    EXPECT_EQ(v(3, 5), "5");
    EXPECT_EQ(v(3, 6), "");
    EXPECT_EQ(v(3, 9), "");
    EXPECT_EQ(v(5, 1), "50");
    EXPECT_EQ(v(0, 1), "0"); // neither "24" nor "x7" lands on hour 0
    EXPECT_EQ(t->HourLines[1], "");
}

TEST(DailyLog, AClockChangeDayKeepsHour23) {
    std::string text = fullDay(24);
    // The extra hour-2 line comes first, giving 25 lines, yet hour 23 is still read. The later
    // hour-2 line, 98.5123, replaces the earlier 77.
    text.insert(0, driverLine(2, "77 0 0 0 0 0 0 0 0 ")); // 25 lines, hour 2 twice
    const auto t = analysed(text);
    EXPECT_EQ(t->HourValues[9 * 23 + 1], "98.5123");
    EXPECT_EQ(t->HourValues[9 * 2 + 1], "98.5123");
}

TEST(DailyLog, TwoValueListsKeepTheSecondValueInItsColumn) {
    const auto t = analysed("1 0 -12.3457 -9.5 0 0 0 0 12 3 \r\n");
    // Two-value lists use 6 blanks after the hour. The second value is padded into a fixed column:
    // "12", then 7 blanks, then "3".
    EXPECT_EQ(listItems(3, *t)[1], "01" + std::string(6, ' ') + "-12.3457 -9.5");
    EXPECT_EQ(listItems(6, *t)[1], "01" + std::string(6, ' ') + "12" + std::string(7, ' ') + "3");
}

// reportField takes up to four characters and drops the last one if it is a point: "-12.3457"
// first gives "-12." and then "-12", and "100.25" gives "100".
TEST(DailyLog, ReportFieldsAreCutToFourCharactersOrThreeBeforeAPoint) {
    EXPECT_EQ(reportField("98.5123"), "98.5");
    EXPECT_EQ(reportField("100.25"), "100");
    EXPECT_EQ(reportField("-12.3457"), "-12");
    EXPECT_EQ(reportField("2.5"), "2.5");
    EXPECT_EQ(reportField(""), "");
}

TEST(DailyLog, ReportRowCountsFollowTheKeptLines) {
    const struct {
        int lines;
        std::size_t rows;
    } cases[] = {{24, 4 + 24 + 2 + 12}, {15, 4 + 15 + 2 + 3 + 9}, {0, 6}, {12, 4 + 12 + 2 + 12}};
    for (const auto& c : cases)
        EXPECT_EQ(reportRows(fullDay(c.lines), "Sondrel", "20261210").size(), c.rows) << c.lines;
}

TEST(DailyLog, ReportRowsAsPrinted) {
    std::string text = fullDay(14);
    const auto rows = reportRows(text, "Quibex", "20261210");
    EXPECT_EQ(rows[1], "\t\t* QUIBEX  QM-60 Sondrel Report Date: 20261210 *");
    // Any brand other than the first falls back to the header of the second brand's unit.
    EXPECT_EQ(reportRows("", "Other", "20261210")[1], "\t\t * PELLAR  RX-70 Sondrel Report Date: 20261210 *");
    EXPECT_EQ(rows[0], "\t\t" + std::string(69, '*'));
    EXPECT_EQ(rows[4], "\t\t0|\t98.5\t2.31\t  -10\t -10\t  1\t    0");
    EXPECT_EQ(rows[4 + 14], "\t\t" + std::string(82, '-'));
    EXPECT_EQ(rows[4 + 14 + 2], "\t\t0|\t0\t    5.3\t\t12|        0\t  5.3");
    EXPECT_EQ(rows.back(), "\t\t11|\t0\t    5.3");
}

// A line with only two values prints empty fields for the rest, keeping their tabs and padding.
TEST(DailyLog, ReportFieldsOfAShortLineAreEmptyNotReadPastItsEnd) {
    const auto rows = reportRows("9 98.5 -3\r\n", "Sondrel", "d");
    EXPECT_EQ(rows[4], "\t\t9|\t98.5\t\t  -3\t \t  \t    ");
}

} // namespace
