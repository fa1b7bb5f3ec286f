// The session editor's fields: typed names as file names, positions and the frequency lists.
#include "analyzer/tools/session_editor_fields.h"

#include <gtest/gtest.h>

namespace {

// Path separators and the characters :, *, ?, <, > and | become underscores, and outer spaces are
// trimmed, so an all-space name becomes empty.
TEST(SessionEditorFields, TypedNamesBecomeFileNames) {
    EXPECT_EQ(cleanSessionName(" a/b:c "), "a_b_c");
    EXPECT_EQ(cleanSessionName("x\\y*z?w>v<u|t"), "x_y_z_w_v_u_t");
    EXPECT_EQ(cleanSessionName("   "), "");
    // A leading point would make a hidden file.
    EXPECT_EQ(cleanSessionName(" .hidden "), "_hidden");
    // Only the leading point is replaced, so ".." no longer names the parent folder.
    EXPECT_EQ(cleanSessionName(".."), "_.");
    EXPECT_EQ(cleanSessionName("v1.2"), "v1.2");
    // The ".3Ds" ending is dropped in any case, but only when it ends the name.
    EXPECT_EQ(sessionNameOf("Test.3Ds"), "Test");
    EXPECT_EQ(sessionNameOf("X.3DS"), "X");
    EXPECT_EQ(sessionNameOf("a.3Ds.b"), "a.3Ds.b");
}

TEST(SessionEditorFields, PositionsAndTheirNotAvailableMarks) {
    // Degrees plus minutes/60 plus seconds/3600, negated when the flag is true: 12 + 15/60 +
    // 36/3600 = 12.26.
    EXPECT_DOUBLE_EQ(coordinateOf("34", "30", "0.0", true), -34.5);
    EXPECT_DOUBLE_EQ(coordinateOf("12", "15", "36", false), 12.26);
    // Unreadable fields count as zero, and "1.5abc" yields its leading number.
    EXPECT_DOUBLE_EQ(coordinateOf("x", "", "1.5abc", false), 1.5 / 3600);

    // All three zero means no position, so each value becomes the -777 not-available mark.
    SessionPosition p = positionOf(0, 0, 0);
    EXPECT_EQ(p.latitude, -777);
    EXPECT_EQ(p.longitude, -777);
    EXPECT_EQ(p.altitude, -777);
    // A nonzero altitude keeps the altitude, while the zero coordinates are still marked.
    p = positionOf(0, 0, 12);
    EXPECT_EQ(p.latitude, -777);
    EXPECT_EQ(p.altitude, 12);
    p = positionOf(-34.5, 0, 0); // a longitude of 0 alone is a place
    EXPECT_EQ(p.latitude, -34.5);
    EXPECT_EQ(p.longitude, 0);
    EXPECT_EQ(p.altitude, 0);
}

TEST(SessionEditorFields, CoordinatesShownAsDegreesMinutesSeconds) {
    DmsFields f = dmsFieldsOf(-34.5);
    EXPECT_EQ(f.degrees, "34");
    EXPECT_EQ(f.minutes, "30");
    EXPECT_EQ(f.seconds, "00.0");
    EXPECT_FALSE(f.positive);
    // 0.3875 degrees is 23.25 minutes, which is 23 minutes and 15 seconds.
    f = dmsFieldsOf(58.3875); // 58 23' 15''
    EXPECT_EQ(f.degrees, "58");
    EXPECT_EQ(f.minutes, "23");
    EXPECT_EQ(f.seconds, "15.0");
    EXPECT_TRUE(f.positive);
    // Degrees are shown without a sign; the sign travels in positive.
    EXPECT_EQ(dmsFieldsOf(-120.25).degrees, "120");
}

TEST(SessionEditorFields, FrequencyEntriesWithinTheirLists) {
    // The index counts from the list's first frequency and stays within 0..count-1: below the list
    // gives 0, and far above it gives 19.
    EXPECT_EQ(frequencyEntryOf(88, 88, 20), 0);
    EXPECT_EQ(frequencyEntryOf(107.9f, 88, 20), 19);
    EXPECT_EQ(frequencyEntryOf(87.5f, 88, 20), 0);
    EXPECT_EQ(frequencyEntryOf(108, 89, 20), 19);
    EXPECT_EQ(frequencyEntryOf(200, 89, 20), 19);
}

} // namespace
