// INI files by the private-profile rules, and whole-file rewrites, their temporaries and unreadable files.
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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

TEST(Files, AWriteRemovesTheTemporaryFilesOfEndedWritersOnly) {
    TempDir dir;
    // A writer that has ended: its pid names no process any more.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string ended = ".tmp." + std::to_string(child) + ".aB3xYz";
    const std::string live = ".tmp." + std::to_string(getppid()) + ".Qw12er";
    for (const std::string& name : {ended, live, std::string(".tmp.Zx9876"), std::string("keep.tmp")})
        dir.write(name, "half");
    ASSERT_TRUE(platform::writeFileAtomic(dir.file("f.dat"), "whole"));
    EXPECT_FALSE(std::filesystem::exists(dir.file(ended)));
    for (const char* name : {".tmp.Zx9876", "keep.tmp"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(dir.file(live)));
    EXPECT_EQ(dir.read("f.dat"), "whole");

    const struct {
        const char* name;
        int owner;
    } names[] = {{".tmp.123.abcdef", 123}, {".tmp.123.abcde", 0},   {".tmp..abcdef", 0},
                 {".tmp.12a.abcdef", 0},   {"x.tmp.123.abcdef", 0}, {".tmp.Zx9876", 0}};
    for (const auto& n : names)
        EXPECT_EQ(platform::temporaryFileOwner(n.name), n.owner) << n.name;
}

TEST(Files, AFileThatCannotBeReadIsNotAMissingOne) {
    TempDir dir;
    dir.write("f.dat", "text");
    std::filesystem::create_directory(dir.file("folder.dat"));
    const platform::FileText read = platform::readFileText(dir.file("f.dat"));
    EXPECT_EQ(read.text, "text");
    const platform::FileText missing = platform::readFileText(dir.file("none.dat"));
    EXPECT_FALSE(missing.text);
    EXPECT_TRUE(missing.missing());
    const platform::FileText folder = platform::readFileText(dir.file("folder.dat"));
    EXPECT_FALSE(folder.text);
    EXPECT_FALSE(folder.missing());
    EXPECT_EQ(folder.error, EISDIR);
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
