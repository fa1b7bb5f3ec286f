// The settings files: number texts, the line readers and the whole-file
// rewrite, and the file helpers that must never create or lose a file.
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "platform/testing/other_user.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace settings;

// Each case pairs a text with the number read from its start. Blanks and tabs before the number
// are skipped, and reading stops at the first character that cannot continue the number. So
// "1.2.3" gives 1.2, "1e3" gives 1 because no exponent is read, and "+4" gives 0 because a plus
// sign is not taken as a sign. A text with no number, such as "", "-" or "abc", gives 0.
TEST(NumberTexts, LeadingNumberReadsWhatATextBeginsWith) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"2.5", 2.5}, {"-1", -1},  {"abc", 0}, {"05", 5},           {"  7 dB", 7}, {"1.2.3", 1.2},
                 {"-", 0},     {".5", 0.5}, {"", 0},    {"\t-3.25x", -3.25}, {"1e3", 1},    {"+4", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// numberStartOf differs from leadingNumber on "+4": here it counts as Digit. A sign alone, a point
// alone, "-.x" and "+-1" all give None. Point means the first digit comes after a decimal point,
// as in ".5" and "-.5".
TEST(NumberTexts, HowATextBegins) {
    const struct {
        const char* text;
        NumberStart start;
    } cases[] = {{"7", NumberStart::Digit},  {" \t-3x", NumberStart::Digit}, {"+4", NumberStart::Digit},
                 {".5", NumberStart::Point}, {"-.5", NumberStart::Point},    {"", NumberStart::None},
                 {"  ", NumberStart::None},  {"-", NumberStart::None},       {".", NumberStart::None},
                 {"+-1", NumberStart::None}, {"x1", NumberStart::None},      {"-.x", NumberStart::None}};
    for (const auto& c : cases)
        EXPECT_EQ(numberStartOf(c.text), c.start) << '"' << c.text << '"';
}

// numberText writes no trailing ".0", and it writes -0.0 as "0". 0.1 * 10 gives "1" rather than a
// long fraction, and the float 1.7f gives "1.7" without the extra digits its double value would
// carry. printNumberText pads a number with a space at the end, plus a space in front when there
// is no minus sign: 18 gives " 18 ", -2.5 gives "-2.5 ".
TEST(NumberTexts, ShortestTextWithAPoint) {
    EXPECT_EQ(numberText(981.5), "981.5");
    EXPECT_EQ(numberText(25.0), "25");
    EXPECT_EQ(numberText(-10.0), "-10");
    EXPECT_EQ(numberText(-0.0), "0");
    EXPECT_EQ(numberText(0.1 * 10), "1");
    EXPECT_EQ(numberText(1.7f), "1.7");
    EXPECT_EQ(numberText(-12.5f), "-12.5");
    EXPECT_EQ(printNumberText(18.0f), " 18 ");
    EXPECT_EQ(printNumberText(-2.5f), "-2.5 ");
}

TEST(Qm40Dat, RewriteReplacesOneLineAndKeepsTheOthers) {
    const std::string file = "5\r\n-2\r\n0\r\n1\r\n1\r\n0\r\n1\r\n3\r\n";
    EXPECT_EQ(qm40DatText(file, {{AverageLine, "1"}}), "5\r\n-2\r\n0\r\n1\r\n1\r\n1\r\n1\r\n3\r\n");
    // An empty line 8 stays empty; it is there, so it takes no default.
    EXPECT_EQ(qm40DatText("5\r\n-2\r\n0\r\n1\r\n1\r\n0\r\n1\r\n\r\n", {{StereoModeLine, "0"}}),
              "5\r\n-2\r\n0\r\n1\r\n1\r\n0\r\n0\r\n\r\n");
    // Lines the program does not know are kept too.
    EXPECT_EQ(qm40DatText(file + "extra\r\n", {{PresetLine, "7"}}),
              "7\r\n-2\r\n0\r\n1\r\n1\r\n0\r\n1\r\n3\r\nextra\r\n");
}

// With no file, or an empty one, the eight defaults are "1","0","0","1","0","1","0","0".
TEST(Qm40Dat, MissingFileOrLinesTakeTheDefaults) {
    EXPECT_EQ(qm40DatLines(std::nullopt), (std::vector<std::string>{"1", "0", "0", "1", "0", "1", "0", "0"}));
    // The empty file an interrupted run of the old program could leave behind.
    EXPECT_EQ(qm40DatLines(std::string()), qm40DatLines(std::nullopt));
    EXPECT_EQ(qm40DatText("9\r\n2.5\r\n1", {{AverageLine, "0"}}),
              "9\r\n2.5\r\n1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
    // Lines ended by CR alone or LF alone, as an editor may leave them.
    EXPECT_EQ(qm40DatLines("4\n-1\r3\r\n")[2], "3");
}

// Anything below 1, above 16 or not a number reads as preset 1. A fraction is cut to its whole
// part, so "7.9" gives 7, and the leading zero of "05" is dropped.
TEST(Qm40Dat, PresetNumberIsOneToSixteenWhereverItIsRead) {
    const struct {
        const char* line;
        int preset;
    } cases[] = {{"05", 5}, {"16", 16}, {"1", 1},   {"17", 1}, {"20", 1},
                 {"0", 1},  {"-3", 1},  {"abc", 1}, {"7.9", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(presetNumberOf(c.line), c.preset) << c.line;
}

// The line's leading number times ten, written by numberText: "-0.35" gives -3.5, "abc" gives 0
// and so "0".
TEST(Qm40Dat, FieldCorrectionIsTenTimesLineTwo) {
    EXPECT_EQ(fieldCorrectionOf("2.5"), "25");
    EXPECT_EQ(fieldCorrectionOf("-1"), "-10");
    EXPECT_EQ(fieldCorrectionOf("abc"), "0");
    EXPECT_EQ(fieldCorrectionOf("-0.35"), "-3.5");
}

// An armed reference is "1", then the pilot error written by numberText, then the level written by
// printNumberText. An idle one is three "0" lines. Read back, the level keeps its padding, and
// leadingNumber still reads 18 through the leading blank.
TEST(QmRes, ArmedAndIdleReferences) {
    EXPECT_EQ(armedPilotReferenceText(-12.5f, 18.0f), "1\r\n-12.5\r\n 18 \r\n");
    EXPECT_EQ(idlePilotReferenceText(), "0\r\n0\r\n0\r\n");
    const PilotReference armed = pilotReferenceOf(armedPilotReferenceText(-12.5f, 18.0f));
    EXPECT_EQ(armed.captured, "1");
    EXPECT_EQ(armed.pilotError, "-12.5");
    EXPECT_EQ(armed.pilotLevel, " 18 ");
    EXPECT_DOUBLE_EQ(leadingNumber(armed.pilotLevel), 18);
}

// Unlike the settings file, a missing pilot file or a missing line reads as "0", not as a default
// list.
TEST(QmRes, MissingFileOrLinesReadZero) {
    const PilotReference none = pilotReferenceOf(std::nullopt);
    EXPECT_EQ(none.captured, "0");
    EXPECT_EQ(none.pilotError, "0");
    EXPECT_EQ(none.pilotLevel, "0");
    const PilotReference shortFile = pilotReferenceOf("1\r\n");
    EXPECT_EQ(shortFile.captured, "1");
    EXPECT_EQ(shortFile.pilotError, "0");
}

TEST(NormalQm, SummaryFieldsOfTheToolPanel) {
    const HourSummaryFields f =
        hourSummaryOf("98.5\r\n-12.25\r\n-12.5\r\n3.2\r\n2.53125\r\n2.75\r\n0\r\n3\r\n-1.5\r\n\r\n");
    EXPECT_EQ(f.radiatedPower, "2.531");
    EXPECT_EQ(f.maxModulation, "98");
    EXPECT_EQ(f.silences, "3");
    EXPECT_EQ(f.inversions, "-1");

    const HourSummaryFields none = hourSummaryOf(std::nullopt);
    EXPECT_EQ(none.radiatedPower, "");
    EXPECT_EQ(none.maxModulation, "");
    const HourSummaryFields cut = hourSummaryOf("101\r\n0\r\n0\r\n0\r\n1.5\r\n");
    EXPECT_EQ(cut.radiatedPower, "1.5");
    EXPECT_EQ(cut.maxModulation, "101");
    EXPECT_EQ(cut.silences, "");
    EXPECT_EQ(cut.inversions, "");
}

// The file helpers take no path, so each test moves into its own temporary folder and moves back
// in TearDown. ScriptedPrompts records every message box in prompts.seen.
class SettingsFilesOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override { EXPECT_EQ(chdir(previous_), 0); }

    // Sorted, so the comparisons do not depend on the order the folder lists its entries.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    platform::testing::TempDir dir;
    platform::testing::ScriptedPrompts prompts;
    char previous_[4096];
};

// Each reader returns its defaults or empty fields, and the folder stays empty afterwards.
TEST_F(SettingsFilesOnDisk, ReadingAMissingFileCreatesNothing) {
    EXPECT_EQ(readQm40Dat()[PresetLine - 1], "1");
    EXPECT_EQ(readPilotReference().captured, "0");
    EXPECT_EQ(readHourSummary().radiatedPower, "");
    EXPECT_TRUE(entries().empty());
}

// After the rewrite the folder must hold the settings file alone, under its own name.
TEST_F(SettingsFilesOnDisk, RewriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    dir.write("qm-40.dat", "5\r\n-2\r\n0\r\n1\r\n1\r\n0\r\n1\r\n3\r\n");
    ASSERT_TRUE(rewriteQm40Dat({{AverageLine, "1"}}));
    EXPECT_EQ(dir.read("qm-40.dat"), "5\r\n-2\r\n0\r\n1\r\n1\r\n1\r\n1\r\n3\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"qm-40.dat"});
}

// The defaults fill every line except the one given.
TEST_F(SettingsFilesOnDisk, RewriteCreatesAMissingFileFromTheDefaults) {
    ASSERT_TRUE(rewriteQm40Dat({{PresetLine, "12"}}));
    EXPECT_EQ(dir.read("qm-40.dat"), "12\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n");
}

// The rewrite writes into the upper-case name it found and creates no lower-case twin beside it.
TEST_F(SettingsFilesOnDisk, FilesAreFoundInAnyLetterCaseAndKeepTheirSpelling) {
    dir.write("QM-40.DAT", "3\r\n1.5\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n");
    dir.write("qm-res.dat", "1\r\n-4\r\n 9 \r\n");
    EXPECT_EQ(readQm40Dat()[FieldCorrectionLine - 1], "1.5");
    EXPECT_EQ(readPilotReference().pilotError, "-4");
    ASSERT_TRUE(rewriteQm40Dat({{StereoModeLine, "1"}}));
    EXPECT_EQ(entries(), (std::vector<std::string>{"QM-40.DAT", "qm-res.dat"}));
    EXPECT_EQ(dir.read("QM-40.DAT"), "3\r\n1.5\r\n0\r\n1\r\n0\r\n1\r\n1\r\n0\r\n");
}

TEST_F(SettingsFilesOnDisk, AFullDiskDuringTheRewriteKeepsTheOldFile) {
    const std::string old = "5\r\n-2\r\n0\r\n1\r\n1\r\n0\r\n1\r\n3\r\n";
    dir.write("qm-40.dat", old);
    // A file size limit below the new text stands for the disk filling up.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tight = previous;
    tight.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool written = rewriteQm40Dat({{PresetLine, "9"}});
    // The limit and handler are put back before any expectation runs, so the rest of the test
    // writes freely.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);

    // The old text stays, no temporary file is left, and the failure is reported in exactly one
    // prompt.
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.read("qm-40.dat"), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"qm-40.dat"});
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].text, "The file \"qm-40.dat\" could not be saved: File too large.");
}

// A file that its user made read-only (0444) is left as it is, though the folder would let the rewrite
// replace it, and the failed save is reported: when the unprivileged user runs the program, and when
// root does, as station computers often have it, whom no permission check keeps out.
TEST_F(SettingsFilesOnDisk, AFileThatMayNotBeWrittenIsLeftAndReported) {
    const std::string old = "5\r\n-2\r\n0\r\n1\r\n1\r\n0\r\n1\r\n3\r\n";
    dir.write("qm-40.dat", old);
    // The folder and the file both go to the unprivileged user, whose folder would allow a
    // replace. A group of -1 leaves the group as it was.
    const uid_t user = platform::testing::unprivilegedUser();
    for (const std::string& entry : {dir.path(), dir.file("qm-40.dat")})
        ASSERT_EQ(chown(entry.c_str(), user, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(chmod(dir.file("qm-40.dat").c_str(), 0444), 0);
    // The inode is kept to show later that the same file stayed, rather than a new file with the
    // old text.
    struct stat before {};
    ASSERT_EQ(stat(dir.file("qm-40.dat").c_str(), &before), 0);

    const auto leftAndReported = [&] {
        return !rewriteQm40Dat({{PresetLine, "9"}}) && prompts.seen.size() == 1 &&
               prompts.seen[0].text == "The file \"qm-40.dat\" could not be saved: Permission denied.";
    };
    // The root pass is skipped when the test does not run as root.
    for (const bool asRoot : {false, true}) {
        SCOPED_TRACE(asRoot ? "root" : "the unprivileged user");
        if (asRoot && geteuid() != 0)
            continue;
        // The user's run is a child of its own; root's is this process, whose prompts are still unseen.
        EXPECT_EQ(asRoot ? std::optional(leftAndReported())
                         : platform::testing::resultAsUnprivilegedUser(leftAndReported),
                  true);
        // The same inode and text, and no other entry, after each pass.
        struct stat after {};
        ASSERT_EQ(stat(dir.file("qm-40.dat").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(dir.read("qm-40.dat"), old);
        EXPECT_EQ(entries(), std::vector<std::string>{"qm-40.dat"});
    }
}

// Run as root, permissions do not keep the program out; a folder in the file's place does.
TEST_F(SettingsFilesOnDisk, AFileThatCannotBeReadIsReportedOnceAndNeverReplaced) {
    // With a folder in its place, reading fails, the defaults are returned and one prompt names
    // the error.
    std::filesystem::create_directory(dir.file("qm-40.dat"));
    EXPECT_EQ(readQm40Dat(), (std::vector<std::string>{"1", "0", "0", "1", "0", "1", "0", "0"}));
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].text, "The file \"qm-40.dat\" cannot be read: Is a directory.\r\n"
                                    "Its default values are used and the file is left unchanged.");
    EXPECT_EQ(prompts.seen[0].caption, "Sondrel");
    // A second read and a failed rewrite add no prompt: the failure is reported once.
    readQm40Dat();
    EXPECT_FALSE(rewriteQm40Dat({{PresetLine, "3"}}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("qm-40.dat")));
    EXPECT_EQ(prompts.seen.size(), 1u);

    // A whole-file write never replaces such a file either, and says so in the user's language.
    Module1.LanguageCode = "ES";
    // Another letter case of the pilot file name, found and named in the prompt as it is spelt.
    std::filesystem::create_directory(dir.file("Qm-res.dat"));
    EXPECT_FALSE(replaceFile(QmResFile, idlePilotReferenceText()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("Qm-res.dat")));
    ASSERT_EQ(prompts.seen.size(), 2u);
    // rfind with position 0 returns 0 only when the text begins with the Spanish message.
    EXPECT_EQ(prompts.seen[1].text.rfind("No se puede leer el archivo \"Qm-res.dat\": Is a directory.", 0),
              0u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Qm-res.dat", "qm-40.dat"}));
    // LanguageCode is global program state, so it is cleared for the tests that follow.
    Module1.LanguageCode.clear();
}
