// The events list's line: its stamp of one clock reading, and the text of a
// datagram as any sender may have written it.
#include "alarmreceiver/datagram_text.h"
#include "alarmreceiver/event_line.h"
#include "driver/date_time.h"
#include "platform/clock.h"
#include "platform/testing/test_clock.h"

#include <gtest/gtest.h>

TEST(EventLine, StampsAnAlertLineOfAMorning) {
    const platform::LocalTime morning{2025, 2, 3, 9, 5, 7, 42};
    const QString alert = " 9:05 Silence detected for 45 seconds (max value is 30 secs.)";
    // The hour is padded with a space to two places, minutes and seconds with zeros, and the last
    // field, 42, leaves no trace in the line.
    EXPECT_EQ(EventLine(DateCode(morning), TimeOfDay(morning), alert),
              "2025-02-03  9:05:07:  9:05 Silence detected for 45 seconds (max value is 30 secs.)");
    // Empty text still leaves the stamp with its closing colon and space.
    EXPECT_EQ(EventLine(DateCode(morning), TimeOfDay(morning), ""), "2025-02-03  9:05:07: ");
    const platform::LocalTime evening{1999, 12, 31, 23, 59, 59, 99};
    EXPECT_EQ(EventLine(DateCode(evening), TimeOfDay(evening), "x"), "1999-12-31 23:59:59: x");
}

TEST(EventLine, TakesDateAndTimeFromOneReadingAcrossMidnight) {
    // Read twice, the date would be the old day's and the time the new day's.
    platform::testing::TestClock clock;
    // The first reading is the last moment of the old day and the second is midnight of the next.
    clock.readings = {{2025, 2, 3, 23, 59, 59, 99}, {2025, 2, 4, 0, 0, 0, 0}};
    EXPECT_EQ(EventLineNow("Program started."), "2025-02-03 23:59:59: Program started.");
    // Exactly one local reading is taken, so both halves of the stamp come from the same one.
    EXPECT_EQ(clock.localReadings, 1u);
}

TEST(DatagramText, ReadsWindows1252UpToTheFirstZeroAndShowsControls) {
    struct Case {
        QByteArray bytes;
        QString shown;
    };
    // 0x81 has no Windows-1252 character and becomes U+FFFD; CR and LF become visible symbols, so
    // a datagram cannot start a stamped line of its own.
    const Case cases[] = {
        {QByteArray(), ""},
        {QByteArray("ab\0cd", 5), "ab"},
        {QByteArray("\0ab", 3), ""},
        {QByteArray("caf\xE9"), QString::fromUtf8("café")},
        {QByteArray("\x80 \x9F \xFF"), QString::fromUtf8("€ Ÿ ÿ")},
        {QByteArray("a\x81"
                    "b"),
         QString::fromUtf8("a\uFFFDb")},
        {QByteArray("line\r\n2025-01-01  0:00:00: fake"),
         QString::fromUtf8("line␍␊2025-01-01  0:00:00: fake")},
        {QByteArray("\t\x1B[2J\x7F"), QString::fromUtf8("␉␛[2J␡")},
    };
    // The bytes are given in hex on failure, since the zero and control bytes cannot be printed.
    for (const Case& c : cases)
        EXPECT_EQ(datagramText(c.bytes), c.shown) << c.bytes.toHex().toStdString();
}
