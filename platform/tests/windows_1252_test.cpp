// Windows-1252 text fields: one byte a character, unmappable input as '?', every byte round-trips.
#include "platform/windows_1252.h"

#include <gtest/gtest.h>

namespace {

using platform::utf8ToWindows1252;
using platform::windows1252ToUtf8;

// Each case is checked both ways. The 0x80–0x9F row holds characters such as € and curly quotes,
// and Latin-1 letters keep their own byte.
TEST(Windows1252, MapsLatinAndTheHighRowToOneByteEach) {
    struct Case {
        const char* utf8;
        const char* bytes;
    };
    const Case cases[] = {
        {"Ingrese un comentario aquí", "Ingrese un comentario aqu\xED"},
        {"€ 5", "\x80 5"},
        {"“ñ”", "\x93\xF1\x94"},
        {"Œÿ", "\x8C\xFF"},
        {"\u00A0", "\xA0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(windows1252ToUtf8(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(Windows1252, UnmappableAndMalformedInputBecomesAQuestionMark) {
    // A character outside the page becomes a single '?', not one per UTF-8 byte: 3 bytes here, and
    // 4 on the next line.
    EXPECT_EQ(utf8ToWindows1252("a\u4E2Db"), "a?b");
    EXPECT_EQ(utf8ToWindows1252("a\U0001F600b"), "a?b");
    EXPECT_EQ(utf8ToWindows1252("a\xFF"
                                "b"),
              "a?b");
    EXPECT_EQ(utf8ToWindows1252("a\xC3"), "a?");       // cut short
    EXPECT_EQ(utf8ToWindows1252("\xC0\xAF"), "??");    // overlong '/'
    EXPECT_EQ(utf8ToWindows1252("\xE0\x80\xAF"), "?"); // overlong '/'
    EXPECT_EQ(utf8ToWindows1252("\u0080"), "?");       // a C1 control the page gives to '€'
}

// All 256 bytes, going to UTF-8 and back, must return unchanged.
TEST(Windows1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(all)), all);
}

} // namespace
