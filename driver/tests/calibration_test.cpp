// Calibration tables and the [comm] keys of qm-40.ini, read from
// small fixture files in a temporary folder.
#include "driver/calibration.h"

#include "driver/services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each test gets a fresh folder; path points at qm-40.ini in it, but the file exists only once
// write is called.
class CalibrationFile : public ::testing::Test {
protected:
    CalibrationFile() {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/qm_calibration_XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        // If the folder could not be made, dir stays empty and path becomes "/qm-40.ini".
        dir = made ? made : "";
        path = dir + "/qm-40.ini";
    }
    ~CalibrationFile() override {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void write(const std::string& text) const {
        // Binary mode keeps the "\r\n" line ends exactly as the test wrote them. trunc drops
        // whatever an earlier write left.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::string dir;
    std::string path;
};

// ASSERT stops at the first nonzero entry and reports the table's name and index.
template <std::size_t N> void expectAllZero(const std::array<float, N>& table, const char* name) {
    for (std::size_t i = 0; i < N; ++i)
        ASSERT_EQ(table[i], 0.0f) << name << "[" << i << "]";
}

// ---- Tables -------------------------------------------------------------------

TEST_F(CalibrationFile, MissingFileLeavesEveryEntryZero) {
    const CalibrationTables t = readCalibration(path);
    EXPECT_EQ(t.Campo[200], 0.0f);
    expectAllZero(t.Campo, "Campo");
    expectAllZero(t.Distorsion, "Distorsion");
    expectAllZero(t.Constantes, "Constantes");
    expectAllZero(t.CampoAM, "CampoAM");
    expectAllZero(t.DistorsionAM, "DistorsionAM");
    expectAllZero(t.Campo17, "Campo17");
}

TEST_F(CalibrationFile, CommentAfterTheValueIsCutOff) {
    // Both the comment and the blank before it must go for the value to read as exactly 45.5.
    write("[Campo]\r\n17=45.5 ; measured at 98.1 MHz\r\n");
    const CalibrationTables t = readCalibration(path);
    EXPECT_EQ(t.Campo[17], 45.5f);
    EXPECT_EQ(t.Campo[16], 0.0f);
    EXPECT_EQ(t.Campo[18], 0.0f);
}

TEST_F(CalibrationFile, Campo17WithOnlyTheLowerHalfLeavesTheUpperHalfZero) {
    std::string text = "[Campo17]\n";
    // Keys 0..127 carry i + 0.5, for example "3=3.5"; keys 128..255 are absent.
    for (int i = 0; i <= 127; ++i)
        text += std::to_string(i) + "=" + std::to_string(i) + ".5\n";
    write(text);
    const CalibrationTables t = readCalibration(path);
    for (int i = 0; i <= 127; ++i)
        ASSERT_EQ(t.Campo17[i], static_cast<float>(i) + 0.5f) << i;
    for (int i = 128; i <= 255; ++i)
        ASSERT_EQ(t.Campo17[i], 0.0f) << i;
    expectAllZero(t.Campo, "Campo");
}

// Every section of a full file lands in its own table, entry by entry.
TEST_F(CalibrationFile, FullFileFillsEachTableFromItsOwnSection) {
    const char* const sections[] = {"Campo",   "Distorsion",   "Constantes",
                                    "CampoAM", "DistorsionAM", "Campo17"};
    // A [comm] section comes first, to show that its keys never reach a table.
    std::string text = "[comm]\r\nport=1\r\ntestMode=0\r\numbralDeSobreModulacion=95\r\n";
    for (int s = 0; s < 6; ++s) {
        text += std::string("[") + sections[s] + "]\r\n";
        for (int i = 0; i < 256; ++i)
            text += std::to_string(i) + "=" + std::to_string(s * 1000 + i) + ".25 ; code " +
                    std::to_string(i) + "\r\n";
    }
    write(text);
    const CalibrationTables t = readCalibration(path);
    // Same formula as the file text, so each table must hold the values of its own section.
    const auto value = [](int s, std::size_t i) {
        return static_cast<float>(s * 1000 + static_cast<int>(i)) + 0.25f;
    };
    for (std::size_t i = 0; i < 256; ++i) {
        ASSERT_EQ(t.Campo[i], value(0, i)) << i;
        ASSERT_EQ(t.Distorsion[i], value(1, i)) << i;
        ASSERT_EQ(t.CampoAM[i], value(3, i)) << i;
        ASSERT_EQ(t.DistorsionAM[i], value(4, i)) << i;
        ASSERT_EQ(t.Campo17[i], value(5, i)) << i;
    }
    // Constantes holds keys 0..6 only; the file's keys 7..255 are not read.
    for (std::size_t i = 0; i < 7; ++i)
        ASSERT_EQ(t.Constantes[i], value(2, i)) << i;
}

// name becomes the test's suffix, so each one must be unique and usable as an identifier.
struct EntryCase {
    const char* name;
    const char* line; // the value text of key 5, or nullptr for no key 5
    float expected;
};

class CalibrationEntry : public CalibrationFile, public ::testing::WithParamInterface<EntryCase> {};

// Each entry is read on its own: a bad one is 0 and its neighbours keep theirs.
TEST_P(CalibrationEntry, IsReadOnItsOwn) {
    const EntryCase& c = GetParam();
    // Keys 4 and 6 surround key 5, so a bad entry 5 can be seen not to disturb its neighbours.
    std::string text = "[Distorsion]\n4=1.5\n";
    if (c.line)
        text += std::string("5=") + c.line + "\n";
    text += "6=2.5\n";
    write(text);
    const CalibrationTables t = readCalibration(path);
    EXPECT_EQ(t.Distorsion[5], c.expected);
    EXPECT_EQ(t.Distorsion[4], 1.5f);
    EXPECT_EQ(t.Distorsion[6], 2.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationEntry,
    ::testing::Values(EntryCase{"Plain", "12.5", 12.5f}, EntryCase{"Negative", "-3.25", -3.25f},
                      EntryCase{"NegativeWithComment", "-3.25 ; note", -3.25f},
                      EntryCase{"Integer", "40", 40.0f}, EntryCase{"LeadingNumberOnly", "12.5dB", 12.5f},
                      EntryCase{"NotANumber", "abc", 0.0f}, EntryCase{"Empty", "", 0.0f},
                      EntryCase{"CommentOnly", "; none yet", 0.0f}, EntryCase{"Missing", nullptr, 0.0f}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(CalibrationFile, KeysAreTheIndexWithoutLeadingZeros) {
    // "017" is a different key from "17", so entry 17 stays zero.
    write("[Campo]\n017=9\n18=7\n");
    const CalibrationTables t = readCalibration(path);
    EXPECT_EQ(t.Campo[17], 0.0f);
    EXPECT_EQ(t.Campo[18], 7.0f);
}

TEST_F(CalibrationFile, SectionNamesMatchWithoutRegardToCase) {
    // The sections come in reverse order and in different case, and each still reaches its own
    // table.
    write("[CAMPOAM]\n3=21\n[campo]\n3=11\n");
    const CalibrationTables t = readCalibration(path);
    EXPECT_EQ(t.CampoAM[3], 21.0f);
    EXPECT_EQ(t.Campo[3], 11.0f);
}

TEST_F(CalibrationFile, SectionsDoNotLeakIntoEachOther) {
    write("[Campo]\n1=10\n[CampoAM]\n2=20\n");
    const CalibrationTables t = readCalibration(path);
    EXPECT_EQ(t.Campo[1], 10.0f);
    EXPECT_EQ(t.Campo[2], 0.0f);
    EXPECT_EQ(t.CampoAM[1], 0.0f);
    EXPECT_EQ(t.CampoAM[2], 20.0f);
}

// ---- loadCalibration ------------------------------------------------------------

class LoadCalibration : public CalibrationFile {
protected:
    // The trailing '/' matters because loadCalibration looks for qm-40.ini in this folder.
    LoadCalibration() { SetModuleDirectory(dir + "/"); }
    ~LoadCalibration() override {
        // Both the folder and the shared tables are reset, so later tests see neither this
        // fixture's folder nor its values.
        SetModuleDirectory("");
        calibration() = CalibrationTables{};
    }
};

TEST_F(LoadCalibration, ReadsQm40IniOfTheModuleDirectory) {
    write("[Campo]\r\n17=45.5 ; measured at 98.1 MHz\r\n[Campo17]\r\n255=-1.5\r\n");
    loadCalibration();
    EXPECT_EQ(calibration().Campo[17], 45.5f);
    EXPECT_EQ(calibration().Campo17[255], -1.5f);
}

TEST_F(LoadCalibration, ReloadReplacesTheTables) {
    write("[Campo]\n200=33\n");
    loadCalibration();
    ASSERT_EQ(calibration().Campo[200], 33.0f);
    // With the file gone, the reload must yield zeros rather than keep the 33 from the first load.
    std::filesystem::remove(path);
    loadCalibration();
    EXPECT_EQ(calibration().Campo[200], 0.0f);
}

// ---- [comm] keys ----------------------------------------------------------------

TEST_F(CalibrationFile, MissingFileGivesTestModeOffAndThreshold95) {
    // With no file, the defaults apply: testMode 0 and a threshold of 95.
    const DriverIniSettings s = readDriverIniSettings(path);
    EXPECT_EQ(s.testMode, 0);
    EXPECT_EQ(s.umbralDeSobreModulacion, 95);
}

TEST_F(CalibrationFile, MissingKeysGiveTheirDefaults) {
    // A [comm] section without the two keys still gives the defaults.
    write("[comm]\nport=2\n[Campo]\n0=1\n");
    const DriverIniSettings s = readDriverIniSettings(path);
    EXPECT_EQ(s.testMode, 0);
    EXPECT_EQ(s.umbralDeSobreModulacion, 95);
}

struct CommCase {
    const char* name;
    const char* text;
    int testMode;
    int threshold;
};

class CommSettings : public CalibrationFile, public ::testing::WithParamInterface<CommCase> {};

TEST_P(CommSettings, AreReadWithTheProfileIntegerRead) {
    write(GetParam().text);
    const DriverIniSettings s = readDriverIniSettings(path);
    EXPECT_EQ(s.testMode, GetParam().testMode);
    EXPECT_EQ(s.umbralDeSobreModulacion, GetParam().threshold);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommSettings,
    ::testing::Values(
        CommCase{"Below90", "[comm]\numbralDeSobreModulacion=80\n", 0, 90},
        CommCase{"Above100", "[comm]\numbralDeSobreModulacion=120\n", 0, 100},
        CommCase{"Inside", "[comm]\numbralDeSobreModulacion=97\n", 0, 97},
        CommCase{"Exactly90", "[comm]\numbralDeSobreModulacion=90\n", 0, 90},
        CommCase{"Exactly100", "[comm]\numbralDeSobreModulacion=100\n", 0, 100},
        CommCase{"Negative", "[comm]\numbralDeSobreModulacion=-5\n", 0, 90},
        // The integer read takes the leading number; text without one is 0.
        CommCase{"WithComment", "[comm]\numbralDeSobreModulacion=98 ; percent\n", 0, 98},
        CommCase{"NotANumber", "[comm]\numbralDeSobreModulacion=high\n", 0, 90},
        CommCase{"TestModeOn", "[comm]\r\ntestMode=1\r\n", 1, 95},
        CommCase{"TestModeAnyNonzero", "[comm]\ntestMode=7\n", 7, 95},
        CommCase{"TestModeNotANumber", "[comm]\ntestMode=yes\n", 0, 95},
        CommCase{"SectionNameAnyCase", "[COMM]\ntestmode=1\nUMBRALDESOBREMODULACION=93\n", 1, 93},
        CommCase{"OtherSectionIgnored", "[serial]\ntestMode=1\numbralDeSobreModulacion=91\n", 0, 95}),
    [](const ::testing::TestParamInfo<CommCase>& info) { return std::string(info.param.name); });

TEST(ClampOverModulationThreshold, KeepsTheValueWithin90To100) {
    const struct {
        int in, out;
    } cases[] = {{INT32_MIN, 90}, {0, 90},    {89, 90},   {90, 90},
                 {95, 95},        {100, 100}, {101, 100}, {INT32_MAX, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(clampOverModulationThreshold(c.in), c.out) << c.in;
}

} // namespace
