// The texts of the session information labels in the user's language and locale.
#include "analyzer/tools/session_info.h"
#include "platform/gui/language.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Windows language identifiers, passed as the language argument.
constexpr int English = 0x409;
constexpr int Spanish = 0x40A;
constexpr int Portuguese = 0x416;

TEST(SessionInfo, PositionInDegreesMinutesAndSeconds) {
    struct Case {
        double value;
        const char* latitude;
        const char* longitude;
    };
    // Negative values and zero show S for latitude and W for longitude, and positive values show N
    // and E. The W text has no trailing space while the E text has one. Worked case: 0.3456
    // degrees is 20.736 minutes, and 0.736 minutes is 44.16 seconds, shown as 44.2.
    const Case cases[] = {
        {-33.5, " 33°   30' 00.0''  S ", " 33°   30' 00.0''  W"},
        {0.0, " 0°   0' 00.0''  S ", " 0°   0' 00.0''  W"},
        {12.3456, " 12°   20' 44.2''  N ", " 12°   20' 44.2''  E "},
        {-70.0125, " 70°   0' 45.0''  S ", " 70°   0' 45.0''  W"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(latitudeText(c.value, English), c.latitude) << c.value;
        EXPECT_EQ(longitudeText(c.value, English), c.longitude) << c.value;
    }
}

TEST(SessionInfo, UnknownValuesSayNotAvailableInTheUsersLanguage) {
    // -777 is the not-available mark, and Portuguese gets the Spanish text.
    EXPECT_EQ(altitudeText(-777.0f, English), "Not available");
    EXPECT_EQ(altitudeText(-777.0f, Spanish), "No disponible");
    EXPECT_EQ(altitudeText(-777.0f, Portuguese), "No disponible");
    EXPECT_EQ(latitudeText(-777.0, English), "Not available");
    EXPECT_EQ(longitudeText(-777.0, Spanish), "No disponible");
    // Altitude is rounded to whole meters, so 2.5 shows as 3.
    EXPECT_EQ(altitudeText(520.4f, English), "520 mts");
    EXPECT_EQ(altitudeText(2.5f, English), "3 mts");
    EXPECT_EQ(altitudeText(-12.0f, English), "-12 mts");
}

TEST(SessionInfo, ValuesThatCannotBeWhatTheyStandForSayNotAvailable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN, the infinities and huge magnitudes count as not available in every text.
    for (double v : {nan, inf, -inf, 1e20, -1e300}) {
        EXPECT_EQ(latitudeText(v, English), "Not available") << v;
        EXPECT_EQ(longitudeText(v, Spanish), "No disponible") << v;
        EXPECT_EQ(altitudeText(static_cast<float>(v), English), "Not available") << v;
        EXPECT_EQ(megahertzText(static_cast<float>(v), English), "Not available") << v;
    }
    // The bounds go by magnitude: 360.5 is refused while -360 is shown, and altitude is shown up
    // to 99999 but not at 1e5. Frequencies must lie below 1000 and must not be negative.
    EXPECT_EQ(latitudeText(360.5, English), "Not available");
    EXPECT_EQ(altitudeText(1e5f, English), "Not available");
    EXPECT_EQ(altitudeText(99999.0f, English), "99999 mts");
    EXPECT_EQ(megahertzText(-88.0f, Portuguese), "No disponible");
    EXPECT_EQ(megahertzText(1000.0f, English), "Not available");
    EXPECT_EQ(megahertzText(999.9f, English), "999.9 MHz");
    EXPECT_EQ(latitudeText(-360, English), " 360°   0' 00.0''  S ");
}

TEST(SessionInfo, FrequenciesAndCount) {
    EXPECT_EQ(megahertzText(88.0f, English), "88.0 MHz");
    EXPECT_EQ(megahertzText(108.0f, English), "108.0 MHz");
    // One decimal and at least two integer digits, so 5.25 shows as 05.2.
    EXPECT_EQ(megahertzText(5.25f, English), "05.2 MHz");
    EXPECT_EQ(acquisitionsText(0), "0");
    EXPECT_EQ(acquisitionsText(123456), "123456");
}

TEST(SessionInfo, TimeStampWithTheLocalesShortMonth) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Day, the locale's short month and the year, then the 24-hour time followed by Hs. 45292.5 is
    // noon on 1 January 2024, and (23*60+7)/1440 is the part of a day at 23:07.
    EXPECT_EQ(timeStampText(45292.5, english), "01/Jan/2024 - 12:00 Hs");
    EXPECT_EQ(timeStampText(45292.0 + (23 * 60 + 7) / 1440.0, english), "01/Jan/2024 - 23:07 Hs");
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    // The expected month is taken from QLocale itself, so the test holds whatever the short
    // Spanish name is.
    EXPECT_EQ(timeStampText(45292.5, spanish),
              "01/" + spanish.monthName(1, QLocale::ShortFormat).toStdString() + "/2024 - 12:00 Hs");
    // A date that cannot be turned into a time gives an empty text.
    EXPECT_EQ(timeStampText(1e300, english), "");
}

} // namespace
