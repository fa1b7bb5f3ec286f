// The driver's small services: INI reads within their ranges, the hex dump, file existence, its own folder.
#include "driver/services.h"
#include "platform/testing/comma_locale.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::testing::TempDir;

// The bounds are inclusive. A value outside them, a missing key and a non-numeric value all return
// the default.
TEST(Ini, IntegerReadsKeepToTheirRange) {
    TempDir dir;
    dir.write("serial.ini", "[comm]\nlow=1\nhigh=16\nbelow=0\nabove=17\ntext=abc\n");
    Ini comm(dir.file("serial.ini"), "comm");
    EXPECT_EQ(comm.GetInt("low", 1, 16, 5), 1);
    EXPECT_EQ(comm.GetInt("high", 1, 16, 5), 16);
    EXPECT_EQ(comm.GetInt("below", 1, 16, 5), 5);
    EXPECT_EQ(comm.GetInt("above", 1, 16, 5), 5);
    EXPECT_EQ(comm.GetInt("missing", 1, 16, 5), 5);
    // Text that is no number reads as 0, which this range refuses.
    EXPECT_EQ(comm.GetInt("text", 1, 16, 5), 5);
}

// A ';' ends the value and the blanks just before it are dropped. With no ';', trailing blanks are
// kept, as key d shows.
TEST(Ini, StringReadsDropTheCommentAndTheBlanksBeforeIt) {
    TempDir dir;
    dir.write("a.ini", "[s]\na=5;comment\nb=5 \t;x\nc=;x\nd=5  \ne=  ;x\nf=abc;\n");
    Ini s(dir.file("a.ini"), "s");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a", "5"}, {"b", "5"}, {"c", ""}, {"d", "5  "}, {"e", ""}, {"f", "abc"}, {"none", "dflt"}};
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(std::string(s.GetString(key, "dflt")), expected) << key;
}

// GetString returns a pointer into one buffer that every read overwrites, so callers must copy the
// text before the next read.
TEST(Ini, TwoStringReadsShareOneBuffer) {
    TempDir dir;
    dir.write("a.ini", "[s]\na=first\nb=second\n");
    Ini s(dir.file("a.ini"), "s");
    const char* first = s.GetString("a", "");
    s.GetString("b", "");
    EXPECT_STREQ(first, "second");
}

// Text that is not a number reads as 0, not as the default, while a missing key returns the
// default.
TEST(Ini, FloatReads) {
    TempDir dir;
    dir.write("a.ini", "[s]\nneg=-3.25 ; note\ntext=abc\nint=45\n");
    Ini s(dir.file("a.ini"), "s");
    EXPECT_FLOAT_EQ(s.GetFloat("neg", 0), -3.25f);
    EXPECT_FLOAT_EQ(s.GetFloat("text", 9), 0.0f);
    EXPECT_FLOAT_EQ(s.GetFloat("int", 0), 45.0f);
    EXPECT_FLOAT_EQ(s.GetFloat("missing", 0), 0.0f);
    EXPECT_FLOAT_EQ(s.GetFloat("missing", 1.5f), 1.5f);
}

// Qt sets the user's locale at start; the files keep '.' whatever it is.
TEST(Ini, FloatReadsIgnoreTheProcessLocale) {
    // Switches the process to a locale whose decimal mark is a comma. If no such locale exists,
    // the test is skipped.
    platform::testing::CommaLocale comma;
    if (!comma.unavailable().empty())
        GTEST_SKIP() << comma.unavailable();
    TempDir dir;
    dir.write("qm-40.ini", "[Campo]\n17=45.5 ; measured\n");
    Ini campo(dir.file("qm-40.ini"), "Campo");
    EXPECT_FLOAT_EQ(campo.GetFloat("17", 0), 45.5f);
    EXPECT_FLOAT_EQ(campo.GetFloat("18", 2.25f), 2.25f);
}

// Each byte becomes two uppercase hex digits and a space. 2000 bytes stop after 1365 of them, 4095
// characters. FileExists accepts directories and matches a file name in a different letter case.
TEST(Util, HexDumpAndFileExists) {
    const unsigned char frame[] = {0x01, 0x4E, 0xFF};
    EXPECT_STREQ(HexDump(frame, 3), "01 4E FF ");
    EXPECT_STREQ(HexDump(frame, 0), "");
    // A dump longer than the buffer holds stops at its end.
    std::vector<unsigned char> big(2000, 0xAB);
    EXPECT_EQ(std::string(HexDump(big.data(), 2000)).size(), 1365u * 3);

    TempDir dir;
    EXPECT_TRUE(FileExists(dir.path()));
    EXPECT_TRUE(FileExists(dir.path() + "/."));
    EXPECT_FALSE(FileExists(dir.file("none")));
    dir.write("Qm-res.dat", "1\r\n");
    EXPECT_TRUE(FileExists(dir.file("QM-RES.DAT")));
}

// ModuleDirectory returns a reference to one stored string. SetModuleDirectory replaces it, and
// the test puts the old value back at the end.
TEST(Util, ModuleDirectoryEndsWithASeparatorAndIsKept) {
    const std::string dir = ModuleDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(&ModuleDirectory(), &ModuleDirectory());
    SetModuleDirectory("/tmp/x/");
    EXPECT_EQ(ModuleDirectory(), "/tmp/x/");
    SetModuleDirectory(dir);
}
