// The alert datagrams' UDP port: its text, the settings file it comes from and why a default stands.
#include "platform/alert_port.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// 70000 gives 4464 (70000 - 65536) and -1 gives 65535; 65536 has all low 16 bits zero, so it is
// refused like "0". Leading spaces and trailing letters are passed over, as "  1234x" shows.
TEST(AlertPort, TextsGiveTheLow16BitsOfTheirNumberAndZeroIsRefused) {
    const struct {
        const char* text;
        std::optional<std::uint16_t> port;
    } cases[] = {
        {"9091", 9091},        {"  1234x", 1234},   {"70000", 4464},    {"-1", 65535},           {"+80", 80},
        {"abc", std::nullopt}, {"0", std::nullopt}, {"", std::nullopt}, {"65536", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::alertPortFromText(c.text), c.port) << c.text;
}

TEST(AlertPort, PortTextComesFromTheSettingsFileInAnyLetterCase) {
    platform::testing::TempDir dir;
    // There is no file yet, so the default text 9091 comes back.
    const std::string path = dir.file("rostrel.INI");
    EXPECT_EQ(platform::readAlertPortText(path), "9091");

    // The file's name differs in letter case from the path asked for, and the long number comes
    // back cut to its first seven characters.
    dir.write("ROSTREL.ini", "[Settings]\r\nport=123456789\r\n");
    EXPECT_EQ(platform::readAlertPortText(path), "1234567");
}

TEST(AlertPort, SourceSaysWhichFileGaveThePortOrWhyTheDefaultStands) {
    platform::testing::TempDir dir;
    const std::string path = dir.file("rostrel.INI");
    EXPECT_EQ(platform::alertPortSource(path), "the default: there is no " + path);
    dir.write("rostrel.INI", "[Settings]\r\nHost=x\r\n");
    EXPECT_EQ(platform::alertPortSource(path), "the default: " + path + " has no [Settings] port");
    // Section and key match in any letter case, and a value that is not a number still names the
    // file as the source.
    dir.write("rostrel.INI", "[settings]\r\nPORT=abc\r\n");
    EXPECT_EQ(platform::alertPortSource(path), "[Settings] port of " + path);
}

} // namespace
