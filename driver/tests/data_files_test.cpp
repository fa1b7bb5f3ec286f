// The driver's data files: their names, number format, hour summary, daily log and frequency files.
#include "driver/data_files.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/testing/comma_locale.h"
#include "platform/testing/other_user.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Registers itself as the process clock for its lifetime, so every write under test sees 13:59 on
// 3 March 2024. The log name 20240303.log and the "13" that starts each new log line in these
// tests match this moment.
class FixedClock final : public platform::Clock {
public:
    FixedClock() { platform::setClock(this); }
    // Clearing the clock on destruction leaves no pointer to this object once the fixture is gone.
    ~FixedClock() override { platform::setClock(nullptr); }
    std::uint32_t tickMs() override { return 0; }
    platform::LocalTime localNow() override { return now; }
    platform::LocalTime now{2024, 3, 3, 13, 59, 0, 0};
};

// Cuts text into lines that each end in CR LF. Text after the last CR LF fails the test and is
// dropped, so a file with bare LF line ends or without a final CR LF cannot pass. A blank line
// comes back as an empty string, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// Inverse of linesOf: every line, the last included, gets its own CR LF, so {"a", ""} becomes
// "a\r\n\r\n".
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += line + "\r\n";
    return out;
}

// Four samples of an FM hour whose summary is the daily-log example
// "98.5 -12.25 -12.5 3.2 2.5 2.75 0 1 0".
constexpr HourStatistics FmHour{4, 98.5f, -49, -50, 12.8f, 10, 2.75f, 0, 1, 0, 0};
// The nine values as the files print them. -49 and -50 over the 4 samples give -12.25 and -12.5,
// and 12.8 and 10 give 3.2 and 2.5. 98.5, 2.75 and the next three fields are copied unchanged.
const std::vector<std::string> FmHourLines{"98.5", "-12.25", "-12.5", "3.2", "2.5", "2.75", "0", "1", "0"};

// Lines 1..35 of a frequency file with the given stored noise, separation and distortion.
std::string frequencyFile(const std::string& noiseL, const std::string& noiseR, const std::string& sepLR,
                          const std::string& sepRL, const std::string& distortion) {
    std::vector<std::string> lines(9, "0");
    lines.push_back("");
    for (const char* value : {"90", "-10", "-11", "5", "2", "1", "1.2"})
        lines.push_back(value);
    for (const std::string& value : {noiseL, noiseR, sepLR, sepRL, distortion})
        lines.push_back(value);
    for (const char* value : {"1.8", "60", "20", "96"})
        lines.push_back(value);
    lines.push_back("");
    // Eight response points "10 -1" to "80 -8". The last one, at zero-based index 34, lets tests
    // see that the file's own points survive a rewrite.
    for (int i = 1; i <= 8; ++i)
        lines.push_back(std::to_string(i * 10) + " " + std::to_string(-i));
    return crlf(lines);
}

// Each test gets a fresh temporary data folder and is tuned to 98100, so the frequency file is
// 0981.dat. Members are built in declaration order, so the clock is in place before the folder and
// state exist.
class DataFilesTest : public ::testing::Test {
protected:
    DataFilesTest() {
        // The trailing slash is needed because names are joined to dataDir by plain concatenation,
        // as the dataDir + "normal.qm" calls below do.
        state.dataDir = dir.path() + "/";
        state.currentFrequency = 98100;
    }

    // Reads one file of the folder and splits it at CR LF, failing on a last line without one.
    std::vector<std::string> fileLines(const std::string& name) { return linesOf(dir.read(name)); }

    FixedClock clock;
    platform::testing::TempDir dir;
    DriverState state;
};

} // namespace

TEST(DataFileNames, FollowFrequencyModeAndDate) {
    struct Case {
        std::uint32_t frequency;
        std::int32_t tunerMode;
        const char* name;
    };
    // FM and mode 2 names are the frequency divided by 100, zero-padded to four digits, with ".5"
    // for a remainder of 50: 98150 gives 0981.5. Mode 1 names are "A" and the frequency in four
    // digits: 530 gives A0530.
    for (const Case& c :
         {Case{98100, 0, "0981.dat"}, Case{98150, 0, "0981.5.dat"}, Case{107900, 0, "1079.dat"},
          Case{87550, 2, "0875.5.dat"}, Case{1000, 1, "A1000.dat"}, Case{530, 1, "A0530.dat"}})
        EXPECT_EQ(frequencyFileName("data/", c.frequency, c.tunerMode), std::string("data/") + c.name)
            << c.frequency << " in mode " << c.tunerMode;

    // 2024 * 372 + 2 * 31 + 2 is 752992. Mode 0 gives the .log extension and mode 1 gives .lga.
    // The folder prefix is prepended as given.
    const std::int32_t march3rd2024 = 2024 * 372 + 2 * 31 + 2;
    EXPECT_EQ(dailyLogName("", march3rd2024, 0), "20240303.log");
    EXPECT_EQ(dailyLogName("d/", march3rd2024, 1), "d/20240303.lga");
    // 31 December is month index 11 and day index 30, the year's last slot, and still prints as
    // 20231231.
    EXPECT_EQ(dailyLogName("", 2023 * 372 + 11 * 31 + 30, 0), "20231231.log");
}

TEST(DataFileNumbers, AreWrittenLikeGeneralFormatWithSixDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // The texts match printf's %g with six significant digits. 123456.7 rounds to 123457. Exponent
    // form appears from 1e6 upward and below 0.0001.
    for (const Case& c :
         {Case{87.5f, "87.5"}, Case{100, "100"}, Case{1.0f / 3, "0.333333"}, Case{-19000, "-19000"},
          Case{0, "0"}, Case{123456.7f, "123457"}, Case{999999, "999999"}, Case{1e6f, "1e+06"},
          Case{0.0001f, "0.0001"}, Case{0.00001f, "1e-05"}, Case{-0.3f, "-0.3"}})
        EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

// The programs run in the user's locale; a decimal comma there must not reach the files.
TEST_F(DataFilesTest, NumbersIgnoreTheProcessLocale) {
    // The comma locale is active for this test's scope. The test is skipped when the system has
    // none, and the reason is shown as the message.
    platform::testing::CommaLocale comma;
    if (!comma.unavailable().empty())
        GTEST_SKIP() << comma.unavailable();

    EXPECT_EQ(formatNumber(87.5f), "87.5");
    // Under a decimal comma, a locale-aware parser would stop at the point and read -40.5 as -40.
    // The checks on -40.5, -41.25 and 0.5 would then fail.
    dir.write("0981.dat", frequencyFile("-40.5", "-41.25", "35", "36", "0.5"));
    readFrequencyFile(state, dir.file("0981.dat"));
    EXPECT_FLOAT_EQ(state.storedValues[SlotNoiseLeft], -40.5f);
    EXPECT_FLOAT_EQ(state.storedValues[SlotNoiseRight], -41.25f);
    EXPECT_FLOAT_EQ(state.storedValues[SlotDistortion], 0.5f);
}

TEST(HourSummary, TakesTheTunerModesOrderAndNeverDividesByZero) {
    // In mode 0 the sums are divided by the 4 samples: -49 / 4 gives -12.25.
    EXPECT_EQ(hourSummary(FmHour, 0),
              (std::array<float, 9>{98.5f, -12.25f, -12.5f, 3.2f, 2.5f, 2.75f, 0, 1, 0}));
    // AM: HourRightSum holds the highest negative modulation, HourOverModulated the over-modulated samples.
    const HourStatistics amHour{4, 98.5f, 80, 70, 12.8f, 10, 2.75f, 120, 1, 2, 0};
    // In mode 1 the fourth field, 70, fills both the second and third values undivided. The third
    // field, 80, and the eighth, 120, do not appear.
    EXPECT_EQ(hourSummary(amHour, 1), (std::array<float, 9>{98.5f, 70, 70, 3.2f, 2.5f, 2.75f, 2, 1, 2}));
    // Default statistics have 0 samples, and the result is nine zeros rather than the outcome of 0
    // / 0.
    EXPECT_EQ(hourSummary(HourStatistics{}, 0), (std::array<float, 9>{}));
}

TEST_F(DataFilesTest, HourSummaryFileIsReplacedAndTheLogAppendedTo) {
    // The same statistics head the frequency file, so saveFrequencyFile below writes this summary
    // into its first nine lines.
    state.hourStatistics = FmHour;
    dir.write("normal.qm", "old\r\nlonger old content\r\n");
    dir.write("0981.dat", frequencyFile("-40", "-41", "35", "36", "0.5"));
    dir.write("20240303.log", "12 1 2 3 4 5 6 7 8 9 \r\n");
    const char* const names[] = {"normal.qm", "0981.dat", "20240303.log"};
    // Inodes are taken before the writes. Renaming a new file over the old one gives a different
    // inode, while writing in place keeps the same one.
    struct stat before[3]{};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(stat(dir.file(names[i]).c_str(), &before[i]), 0);

    // File mode replaces all content with the nine values and a blank line, so the longer old
    // second line leaves no tail.
    writeHourSummary(state, state.dataDir + "normal.qm", SummaryMode::File);
    saveFrequencyFile(state, 0);
    // Log mode adds one line after the earlier ones. It holds the clock's hour followed by the
    // nine values, each value followed by a space, and ends in CR LF.
    writeHourSummary(state, state.dataDir + "20240303.log", SummaryMode::Log);
    std::vector<std::string> expected = FmHourLines;
    expected.push_back("");
    EXPECT_EQ(fileLines("normal.qm"), expected);
    EXPECT_EQ(dir.read("20240303.log"),
              "12 1 2 3 4 5 6 7 8 9 \r\n13 98.5 -12.25 -12.5 3.2 2.5 2.75 0 1 0 \r\n");
    // Where the folder lets it, each file is rewritten whole, which a kill cannot cut: a new file.
    for (int i = 0; i < 3; ++i) {
        struct stat after {};
        ASSERT_EQ(stat(dir.file(names[i]).c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before[i].st_ino) << names[i];
    }
}

// A folder that refuses the rewrite's temporary file (read-only) or its rename (sticky, the files
// another user's) still lets the hour reach files that may be written: in place, the log's line
// appended. The writer is another user, since root ignores a folder's permissions.
TEST_F(DataFilesTest, AFolderThatRefusesTheRewriteStillGetsTheHoursFiles) {
    // Making files owned by another user and setting folder modes for them needs root, so the test
    // is skipped otherwise.
    if (geteuid() != 0)
        GTEST_SKIP() << "files of another user need root to make";
    state.hourStatistics = FmHour;
    const std::string earlier = "12 1 2 3 4 5 6 7 8 9 \r\n";
    // The temporary folder is opened to 0755 so the unprivileged user can reach the folders inside
    // it.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // Mode 0555 refuses creating the temporary file. Mode 01777 allows it, but the sticky bit
    // forbids renaming over files another user owns. So each mode blocks a different step of the
    // rewrite.
    for (const mode_t folderMode : {0555, 01777}) {
        SCOPED_TRACE(folderMode == 0555 ? "read-only folder" : "sticky folder");
        const std::string folder = folderMode == 0555 ? "closed" : "sticky";
        ASSERT_TRUE(std::filesystem::create_directory(dir.file(folder)));
        state.dataDir = dir.file(folder) + "/";
        dir.write(folder + "/20240303.log", earlier);
        dir.write(folder + "/0981.dat", frequencyFile("-40", "-41", "35", "36", "0.5"));
        dir.write(folder + "/normal.qm", "old\r\n");
        for (const char* name : {"20240303.log", "0981.dat", "normal.qm"})
            ASSERT_EQ(chmod(dir.file(folder + "/" + name).c_str(), 0666), 0);
        // The folder's mode is set last, since a 0555 folder would refuse the files being written
        // into it.
        ASSERT_EQ(chmod(dir.file(folder).c_str(), folderMode), 0);

        // The three writes run as another user, for whom the folder's permissions apply. The test
        // expects the lambda's true to come back.
        EXPECT_EQ(platform::testing::resultAsUnprivilegedUser([&] {
                      saveFrequencyFile(state, 0);
                      writeHourSummary(state, state.dataDir + "normal.qm", SummaryMode::File);
                      writeHourSummary(state, state.dataDir + "20240303.log", SummaryMode::Log);
                      return true;
                  }),
                  true)
            << "no other user to write as";

        // The earlier line is kept and the new one follows it, though the rename was refused.
        EXPECT_EQ(dir.read(folder + "/20240303.log"),
                  earlier + "13 98.5 -12.25 -12.5 3.2 2.5 2.75 0 1 0 \r\n");
        std::vector<std::string> summary = FmHourLines;
        summary.push_back("");
        EXPECT_EQ(fileLines(folder + "/normal.qm"), summary);
        const auto lines = fileLines(folder + "/0981.dat");
        ASSERT_EQ(lines.size(), 35u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), summary);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 17, lines.begin() + 22),
                  (std::vector<std::string>{"-40", "-41", "35", "36", "0.5"}));
        EXPECT_EQ(lines[34], "80 -8");
    }
}

// The hour's files are rewritten whole, the log to add its line, in a folder where the rename could
// replace any of them. One that the program may write but not read is still written, the log's lines
// kept; one it may not write stays as it is. Either keeps its permissions.
TEST_F(DataFilesTest, HoursFilesThatMayNotBeWrittenAreLeftAndOnesThatCannotBeReadAreWritten) {
    state.hourStatistics = FmHour;
    const std::string earlier = "12 1 2 3 4 5 6 7 8 9 \r\n";
    const std::string oldFrequencyFile = frequencyFile("-40", "-41", "35", "36", "0.5");
    const std::string names[] = {"20240303.log", "normal.qm", "0981.dat"};
    // Mode 0777 without the sticky bit lets the other user create files and rename over existing
    // ones, so only each file's own mode decides the outcome.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    std::vector<std::string> summary = FmHourLines;
    summary.push_back("");
    // Mode 0222 lets the program write but not read, and 0444 lets it read but not write.
    for (const mode_t mode : {0222, 0444}) {
        const bool written = mode == 0222;
        SCOPED_TRACE(written ? "write only" : "read only");
        dir.write(names[0], earlier);
        dir.write(names[1], "old\r\n");
        dir.write(names[2], oldFrequencyFile);
        for (const std::string& name : names)
            ASSERT_EQ(chmod(dir.file(name).c_str(), mode), 0);
        EXPECT_EQ(platform::testing::resultAsUnprivilegedUser([&] {
                      saveFrequencyFile(state, 0);
                      writeHourSummary(state, state.dataDir + names[1], SummaryMode::File);
                      writeHourSummary(state, state.dataDir + names[0], SummaryMode::Log);
                      return true;
                  }),
                  true)
            << "no other user to write as";
        // In both rounds each file's mode must be unchanged. It is then set to 0644 so the test
        // can read the file and the next round can overwrite it.
        for (const std::string& name : names) {
            struct stat st {};
            ASSERT_EQ(stat(dir.file(name).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode) << name;
            ASSERT_EQ(chmod(dir.file(name).c_str(), 0644), 0);
        }
        // In write-only mode the new line lands after the earlier one, which the program could not
        // read.
        EXPECT_EQ(dir.read(names[0]),
                  written ? earlier + "13 98.5 -12.25 -12.5 3.2 2.5 2.75 0 1 0 \r\n" : earlier);
        if (written) {
            EXPECT_EQ(fileLines(names[1]), summary);
            const auto lines = fileLines(names[2]);
            ASSERT_EQ(lines.size(), 35u);
            EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), summary);
        } else {
            // A file the program may not write stays byte for byte as before.
            EXPECT_EQ(dir.read(names[1]), "old\r\n");
            EXPECT_EQ(dir.read(names[2]), oldFrequencyFile);
        }
    }
}

TEST_F(DataFilesTest, HourWithoutSamplesWritesNothing) {
    dir.write("normal.qm", "kept\r\n");
    // Default statistics have no samples, so neither mode touches the disk: "kept" stays and no
    // log file is created.
    writeHourSummary(state, state.dataDir + "normal.qm", SummaryMode::File);
    writeHourSummary(state, state.dataDir + "20240303.log", SummaryMode::Log);
    EXPECT_EQ(dir.read("normal.qm"), "kept\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("20240303.log")));
}

TEST_F(DataFilesTest, FrequencyFileOf98point15MHz) {
    // A remainder of 50 makes the file 0981.5.dat. respFrecFrequency equals currentFrequency, so
    // lastRespFrec is written as this file's response.
    state.currentFrequency = 98150;
    state.hourStatistics = FmHour;
    // Of these nineteen live values sixteen are written: the 99 in seventh place and the last two,
    // 2.5 and 2.4, are left out.
    state.measurementVector = {87.5f, -12, -13,  4,    2.5f, 0.25f, 99,  1.5f, -35, -36,
                               42,    41,  0.3f, 1.9f, 59,   25,    144, 2.5f, 2.4f};
    // Points are written as frequency divided by ten and level, so {30, -30} becomes "3 -30" and
    // {15000, -40} becomes "1500 -40".
    state.lastRespFrec = {
        {{30, -30}, {100, -5}, {400, 0}, {1000, 0}, {3000, 2}, {7500, -10}, {10000, -25}, {15000, -40}}};
    state.respFrecFrequency = 98150;
    saveFrequencyFile(state, 0);

    std::vector<std::string> expected = FmHourLines;
    expected.push_back("");
    for (const char* value : {"87.5", "-12", "-13", "4", "2.5", "0.25", "1.5", "-35", "-36", "42", "41",
                              "0.3", "1.9", "59", "25", "144"})
        expected.push_back(value);
    expected.push_back("");
    for (const char* point : {"3 -30", "10 -5", "40 0", "100 0", "300 2", "750 -10", "1000 -25", "1500 -40"})
        expected.push_back(point);
    EXPECT_EQ(fileLines("0981.5.dat"), expected);
    // 9 summary lines, a blank, 16 values, a blank and 8 points make 35.
    EXPECT_EQ(expected.size(), 35u);
    // The measured response goes in once; the file holds it from now on.
    EXPECT_EQ(state.respFrecFrequency, 0u);

    // With respFrecFrequency now 0, the changed measurement is ignored and the first point stays
    // "3 -30". filePoints hold the file's points read back, "1500 -40" as 15000 and -40.
    state.lastRespFrec[0] = {50, -99};
    saveFrequencyFile(state, 0);
    EXPECT_EQ(fileLines("0981.5.dat")[27], "3 -30");
    EXPECT_EQ(state.filePoints[7].frequency, 15000);
    EXPECT_EQ(state.filePoints[7].level, -40);
}

TEST_F(DataFilesTest, NewFrequencyWithoutSamplesGetsZeroHeadAndResponse) {
    // No 0981.dat exists, so the merge starts from the defaults.
    state.measurementVector[SlotNoiseLeft] = -35;
    state.measurementVector[SlotNoiseRight] = -20;
    saveFrequencyFile(state, 0);
    const auto lines = fileLines("0981.dat");
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10),
              (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0", "0", "0", ""}));
    // Without a file the stored noise is -29 dB: -35 is lower and stays, -20 is not.
    EXPECT_EQ(lines[17], "-35");
    EXPECT_EQ(lines[18], "-29");
    // The merged value is also written back into the live vector, replacing the -20 that was set
    // above.
    EXPECT_FLOAT_EQ(state.measurementVector[SlotNoiseRight], -29);
    // With no file and no measured response, all eight points are written as "0 0".
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 27, lines.end()), std::vector<std::string>(8, "0 0"));
}

TEST_F(DataFilesTest, KeepsTheBestNoiseSeparationAndDistortion) {
    dir.write("0981.dat", frequencyFile("-40", "-30", "35", "36", "0.5"));
    MeasurementVector& v = state.measurementVector;
    v[SlotNoiseLeft] = -35;      // worse than the file
    v[SlotNoiseRight] = -45;     // better
    v[SlotSeparationLeft] = 42;  // higher
    v[SlotSeparationRight] = 30; // lower
    v[SlotDistortion] = 0.5;     // equal
    // Each of the five is merged on its own. The file's -40 beats -35, the live -45 beats -30, the
    // live 42 beats 35, and the file's 36 beats 30.
    saveFrequencyFile(state, 0);
    const auto lines = fileLines("0981.dat");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 17, lines.begin() + 22),
              (std::vector<std::string>{"-40", "-45", "42", "36", "0.5"}));
    // The live values show the merge until the next conversion.
    EXPECT_EQ((std::array<float, 5>{v[SlotNoiseLeft], v[SlotNoiseRight], v[SlotSeparationLeft],
                                    v[SlotSeparationRight], v[SlotDistortion]}),
              (std::array<float, 5>{-40, -45, 42, 36, 0.5f}));
    // The rest of the file is rewritten from the live values and its own response points.
    EXPECT_EQ(lines[10], "0");
    EXPECT_EQ(lines[34], "80 -8");
}

TEST_F(DataFilesTest, ResetWritesZeroForItsQuantityAndKeepsTheFilesOthers) {
    struct Case {
        char kind;
        std::vector<std::string> lines18to22;
    };
    // Kind 'S' zeroes both separations, 'R' both noise values and 'D' the distortion, while 'L'
    // and 'A' zero none of the five. With any of these kinds the live -60, 50 and 3 are not
    // merged, though -60 and 50 would beat the file.
    for (const Case& c :
         {Case{'S', {"-40", "-41", "0", "0", "0.5"}}, Case{'R', {"0", "0", "35", "36", "0.5"}},
          Case{'D', {"-40", "-41", "35", "36", "0"}}, Case{'L', {"-40", "-41", "35", "36", "0.5"}},
          Case{'A', {"-40", "-41", "35", "36", "0.5"}}}) {
        dir.write("0981.dat", frequencyFile("-40", "-41", "35", "36", "0.5"));
        // Live readings better than the file's: a reset of another kind still keeps the file's.
        state.measurementVector[SlotNoiseLeft] = state.measurementVector[SlotNoiseRight] = -60;
        state.measurementVector[SlotSeparationLeft] = state.measurementVector[SlotSeparationRight] = 50;
        state.measurementVector[SlotDistortion] = 3;
        saveFrequencyFile(state, c.kind);
        const auto lines = fileLines("0981.dat");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 17, lines.begin() + 22), c.lines18to22)
            << "reset " << c.kind;
    }
}

TEST_F(DataFilesTest, ReadsWhatAShortOrDamagedFileHolds) {
    // Three value lines, then the file breaks off inside the response points.
    dir.write("0981.dat", crlf({"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "88.5", "junk", "-7.5"}));
    // The first value line, 88.5, fills SlotModulation, and "junk" reads as 0 for SlotAudioLeft.
    // -7.5 fills SlotAudioRight. Slots past the file's end keep their defaults, -29 for both noise
    // values.
    readFrequencyFile(state, dir.file("0981.dat"));
    EXPECT_FLOAT_EQ(state.storedValues[SlotModulation], 88.5f);
    EXPECT_FLOAT_EQ(state.storedValues[SlotAudioLeft], 0);
    EXPECT_FLOAT_EQ(state.storedValues[SlotAudioRight], -7.5f);
    EXPECT_FLOAT_EQ(state.storedValues[SlotNoiseLeft], -29);
    EXPECT_FLOAT_EQ(state.storedValues[SlotNoiseRight], -29);

    // The points may be spread over lines and blank lines; reading stops at the first that is not a pair.
    dir.write("0981.dat", crlf({"",   "",   "",   "",   "",  "",         "",  "",     "",    "",    "1",
                                "2",  "3",  "4",  "5",  "6", "7",        "8", "9",    "10",  "11",  "12",
                                "13", "14", "15", "16", "",  "0.7 -3.9", "",  "1500", "-40", "7 x", "9 9"}));
    // The values "1" to "16" follow the blank head, the last landing in SlotPeaks. "0.7 -3.9"
    // gives frequency 7 and level -3, both truncated. "1500" and "-40" on separate lines pair to
    // 15000 and -40. "7 x" ends the reading, so "9 9" is never taken.
    readFrequencyFile(state, dir.file("0981.dat"));
    EXPECT_FLOAT_EQ(state.storedValues[SlotPeaks], 16);
    // This slot stays 0 though sixteen values were read.
    EXPECT_FLOAT_EQ(state.storedValues[SlotUnused], 0);
    EXPECT_EQ(state.filePoints[0].frequency, 7);
    EXPECT_EQ(state.filePoints[0].level, -3);
    EXPECT_EQ(state.filePoints[1].frequency, 15000);
    EXPECT_EQ(state.filePoints[1].level, -40);
    // The six points that were never read keep frequency 0.
    for (std::size_t j = 2; j < 8; ++j)
        EXPECT_EQ(state.filePoints[j].frequency, 0) << j;
}

TEST_F(DataFilesTest, UnwritableFolderKeepsTheMeasuredResponse) {
    // The missing folder makes the save fail. respFrecFrequency stays 98100, so the measured
    // response is still pending for the next save instead of being dropped.
    state.dataDir = dir.path() + "/missing/";
    state.respFrecFrequency = 98100;
    saveFrequencyFile(state, 0);
    EXPECT_EQ(state.respFrecFrequency, 98100u);
}
