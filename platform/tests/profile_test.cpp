#include "platform/files.h"
#include "platform/profile.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

using platform::Profile;
using platform::testing::TempDir;

TEST(Profile, MatchesSectionAndKeyWithoutRegardToCaseAndTakesTheFirstMatch) {
    TempDir dir;
    dir.write("a.ini", "[Other]\r\nport=9\r\n[COMM]\r\n  Port = 3\r\nport=4\r\n[comm]\r\nport=5\r\n");
    Profile comm("comm", dir.file("a.ini"));
    EXPECT_EQ(comm.GetInt("PORT", 2), 3);
    EXPECT_EQ(comm.GetInt("missing", 2), 2);
    EXPECT_EQ(Profile("nosuch", dir.file("a.ini")).GetInt("port", 7), 7);
    EXPECT_EQ(Profile("comm", dir.file("none.ini")).GetInt("port", 7), 7);
}

TEST(Profile, ValueKeepsItsTextAfterTheLeadingBlanks) {
    TempDir dir;
    dir.write("a.ini", "[s]\nk1=  7  \nk2=12.5 ; dB\nk3=\nk4=abc\nk5=-42x\nnoequals\n");
    Profile s("s", dir.file("a.ini"));
    EXPECT_EQ(s.GetString("k1", "d"), "7  ");
    EXPECT_EQ(s.GetString("k2", "d"), "12.5 ; dB");
    EXPECT_EQ(s.GetString("k3", "d"), "");
    EXPECT_EQ(s.GetString("k9", "d"), "d");
    EXPECT_EQ(s.GetString("k2", "d", 3), "12.");
    EXPECT_EQ(s.GetInt("k4", 5), 0);
    EXPECT_EQ(s.GetInt("k5", 5), -42);
}

TEST(Profile, WriteReplacesTheLineInPlaceAndKeepsTheRest) {
    TempDir dir;
    dir.write("a.ini",
              "; header\r\n[Settings]\r\nmaxModLevel=120\r\nport=9091\r\n\r\n[smsServers]\r\nx=1\r\n");
    Profile settings("settings", dir.file("a.ini"));
    ASSERT_TRUE(settings.WriteInt("MAXMODLEVEL", 110));
    ASSERT_TRUE(settings.WriteString("newKey", "v"));
    ASSERT_TRUE(Profile("added", dir.file("a.ini")).WriteString("k", "1"));
    EXPECT_EQ(dir.read("a.ini"), "; header\r\n[Settings]\r\nMAXMODLEVEL=110\r\nport=9091\r\nnewKey=v\r\n\r\n"
                                 "[smsServers]\r\nx=1\r\n[added]\r\nk=1\r\n");
}

TEST(Profile, FindsTheFileInAnyLetterCase) {
    TempDir dir;
    dir.write("rostrel.INI", "[Settings]\nmaxSilenceTime=30\n");
    Profile settings("Settings", dir.file("ROSTREL.INI"));
    EXPECT_EQ(settings.GetInt("maxSilenceTime", -1), 30);
    ASSERT_TRUE(settings.WriteInt("maxSilenceTime", 40));
    EXPECT_EQ(dir.read("rostrel.INI"), "[Settings]\r\nmaxSilenceTime=40\r\n");
    EXPECT_EQ(platform::resolvePath(dir.path() + "\\ROSTREL.ini"), dir.file("rostrel.INI"));
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryBehind) {
    TempDir dir;
    dir.write("f.dat", "old");
    ASSERT_TRUE(platform::writeFileAtomic(dir.file("f.dat"), "new contents"));
    EXPECT_EQ(dir.read("f.dat"), "new contents");
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(platform::writeFileAtomic(dir.file("no/such/folder/f.dat"), "x"));
}

TEST(Files, LeadingIntegerRule) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"  42abc", 42}, {"-7", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"- 5", 0}, {"99999999999", 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::leadingInt(c.text), c.value) << c.text;
}
