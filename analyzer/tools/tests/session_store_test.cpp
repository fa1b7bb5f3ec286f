// The session store over a working folder: listing, loading and saving sessions, counting sweeps.
#include "analyzer/tools/session_file.h"
#include "analyzer/tools/session_store.h"
#include "platform/clock.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"
#include "recording_session_window.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <filesystem>
#include <sys/stat.h>

namespace {

using platform::testing::ScriptedPrompts;
using platform::testing::TempDir;
namespace fs = std::filesystem;

// Installs itself as the platform clock for its lifetime, so every time the store reads is noon on
// 1 January 2024, the OLE date 45292.5. The destructor removes it again.
class FixedClock final : public platform::Clock {
public:
    explicit FixedClock(platform::LocalTime t) : t_(t) { platform::setClock(this); }
    ~FixedClock() override { platform::setClock(nullptr); }
    std::uint32_t tickMs() override { return 0; }
    platform::LocalTime localNow() override { return t_; }

private:
    platform::LocalTime t_;
};

// Members are built in declaration order: dir exists before store(dir.path()) uses its path, and
// the clock is installed before the store is built. The English locale makes month names show as
// Jan; the destructor restores the C locale so later tests do not inherit it.
class SessionStore : public ::testing::Test {
protected:
    SessionStore() : store(dir.path()) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        store.attachWindow(&window);
    }
    ~SessionStore() override { QLocale::setDefault(QLocale::c()); }

    // Creates the Logs folder and writes each named file with the single byte "x", which is not a
    // valid session.
    void makeLogs(std::initializer_list<const char*> files) {
        fs::create_directory(dir.file("Logs"));
        for (const char* f : files)
            dir.write(std::string("Logs/") + f, "x");
    }
    std::string logs(const std::string& name) const { return dir.file("Logs/" + name); }

    TempDir dir;
    FixedClock clock{{2024, 1, 1, 12, 0, 0, 0}};
    ScriptedPrompts prompts;
    RecordingSessionWindow window;
    SpectralDensity store;
};

// Only regular files ending in ".3Ds" in any case are listed, sorted without regard to case. The
// folder named d.3Ds, "x3Ds" without its point and the ".bak" file are all left out.
TEST_F(SessionStore, ListsSessionFilesOfAnyCaseSortedByName) {
    makeLogs({"b.3Ds", "X.3DS", "a.3ds", "notes.txt", "x3Ds", "C.3Ds.bak"});
    fs::create_directory(logs("d.3Ds"));
    store.ListSessions();
    EXPECT_EQ(window.entries, (std::vector<std::string>{"a.3ds", "b.3Ds", "X.3DS"}));
}

// Neither a missing Logs folder nor one holding only a folder lists any file, so the default name
// is offered.
TEST_F(SessionStore, WithoutSessionsTheListOffersTheDefault) {
    store.ListSessions();
    EXPECT_EQ(window.entries, std::vector<std::string>{"Sin Nombre.3Ds"});
    makeLogs({});
    fs::create_directory(logs("only a folder.3Ds"));
    store.ListSessions();
    EXPECT_EQ(window.entries, std::vector<std::string>{"Sin Nombre.3Ds"});
}

// Names are matched whole and without regard to case. An empty, partial or unmatched name selects
// the last entry, index 2. The list is shown afterwards, yet no "select while shown" call is
// logged, so the store hides the list while it selects. An empty list selects -1.
TEST_F(SessionStore, SelectsTheCurrentSessionByItsWholeName) {
    window.entries = {"My Test.3Ds", "Test.3Ds", "Zeta.3Ds"};
    struct Case {
        const char* current;
        int selected;
    };
    const Case cases[] = {{"My Test.3Ds", 0}, {"TEST.3DS", 1}, {"", 2}, {"Test", 2}, {"y Test.3Ds", 2}};
    for (const auto& c : cases) {
        store.CurrentSessionName = c.current;
        window.calls.clear();
        store.SelectCurrentSession();
        EXPECT_EQ(window.selected, c.selected) << c.current;
        EXPECT_TRUE(window.listVisible);
        EXPECT_TRUE(window.calls.empty()) << "selection changed while the list was shown";
    }
    window.entries.clear();
    store.SelectCurrentSession();
    EXPECT_EQ(window.selected, -1);
}

// Taken names are compared without regard to case, so "a (1).3DS" blocks "A (1)" and the result is
// "A (2)". The numbers run from (1) to (999); when all are taken, or the name holds a path part,
// there is no name.
TEST_F(SessionStore, UniqueNameTakesTheFirstFreeOne) {
    EXPECT_EQ(store.UniqueSessionName(""), "Sin Nombre.3Ds");
    makeLogs({"A.3Ds", "a (1).3DS"});
    EXPECT_EQ(store.UniqueSessionName("A"), "A (2).3Ds");
    EXPECT_EQ(store.UniqueSessionName("B"), "B.3Ds");
    EXPECT_EQ(store.UniqueSessionName("../escape"), std::nullopt);
    EXPECT_EQ(store.UniqueSessionName("sub/name"), std::nullopt);
    dir.write("Logs/F.3Ds", "x");
    for (int n = 1; n <= 999; ++n)
        dir.write("Logs/F (" + std::to_string(n) + ").3Ds", "x");
    EXPECT_EQ(store.UniqueSessionName("F"), std::nullopt);
}

// InitHeader sets the default name and a creation time from the clock. Saving creates Logs. The
// first bytes are version 1, a spare text length of 0 and a comment length of 26. Byte 30 is the
// comment's last character written as a single byte. A successful save shows no prompt.
TEST_F(SessionStore, DefaultHeaderSavesTheDefaultFileCreatingTheFolder) {
    store.InitHeader();
    EXPECT_EQ(store.CurrentSessionName, "Sin Nombre.3Ds");
    EXPECT_EQ(store.MeasurementHeader.CreatedAt, 45292.5);
    ASSERT_FALSE(fs::exists(dir.file("Logs")));
    ASSERT_TRUE(store.SaveSession(store.CurrentSessionName));
    const std::string bytes = dir.read("Logs/Sin Nombre.3Ds");
    ASSERT_EQ(bytes.size(), 455295u);
    EXPECT_EQ(bytes.substr(0, 5), std::string("\x01\x00\x00\x1A\x00", 5));
    EXPECT_EQ(bytes[30], '\xED');
    EXPECT_TRUE(prompts.seen.empty());
    EXPECT_FALSE(store.SaveSession("")) << "no name, no file";
}

// After the mode is set to 0600, a second save still leaves a single file that keeps its mode. The
// comment length 4 followed by "otro" starts at offset 3, since the spare text is empty.
TEST_F(SessionStore, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
    store.InitHeader();
    store.CurrentSessionName = "S.3Ds";
    ASSERT_TRUE(store.SaveSession("S.3Ds"));
    chmod(logs("S.3Ds").c_str(), 0600);
    store.MeasurementHeader.Comment = "otro";
    ASSERT_TRUE(store.SaveSession("S.3Ds"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.file("Logs")))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"S.3Ds"});
    EXPECT_EQ(dir.read("Logs/S.3Ds").substr(3, 6), std::string("\x04\x00otro", 6));
    EXPECT_EQ(fs::status(logs("S.3Ds")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A file named Logs makes every save fail, but repeated failures of the same save prompt only
// once, and the prompt names the file. The name with a parent part adds a second prompt, and
// nothing is written beside Logs.
TEST_F(SessionStore, FailedSaveIsReportedOnceUntilItWorksAgain) {
    store.InitHeader();
    dir.write("Logs", "a file where the folder should be");
    EXPECT_FALSE(store.SaveSession("S.3Ds"));
    EXPECT_FALSE(store.SaveSession("S.3Ds"));
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_NE(prompts.seen[0].text.find("S.3Ds"), std::string::npos);
    EXPECT_FALSE(store.SaveSession("../S.3Ds"));
    EXPECT_EQ(prompts.seen.size(), 2u);
    EXPECT_FALSE(fs::exists(dir.file("S.3Ds")));
}

// 800 and 70 are the table's last point and top row. After a load, the window holds exactly these
// eight label texts.
TEST_F(SessionStore, LoadMakesTheFileCurrentAndShowsItsHeader) {
    SessionHeader h;
    h.FormatVersion = 1;
    h.Comment = "Cerro Alegre";
    h.CreatedAt = 45292.5;
    h.StartMHz = 98.0f;
    h.StopMHz = 100.0f;
    h.Acquisitions = 12;
    h.Latitude = -33.5;
    h.Longitude = -71.25;
    h.Altitude = 40.0f;
    DensityCounts table;
    table.at(800, 70) = 3.0;
    makeLogs({});
    dir.write("Logs/Alegre.3Ds", encodeSession(h, table));

    EXPECT_EQ(store.LoadSession("Alegre.3Ds"), SessionLoad::Loaded);
    EXPECT_EQ(store.CurrentSessionName, "Alegre.3Ds");
    EXPECT_EQ(store.MeasurementHeader, h);
    EXPECT_EQ(store.DensityTable, table);
    using F = SessionField;
    const std::map<F, std::string> shown = {
        {F::MeasurementCommentField, "Cerro Alegre"},
        {F::MeasurementAquisitonsField, "12"},
        {F::MeasurementLatField, " 33°   30' 00.0''  S "},
        {F::MeasurementLonField, " 71°   15' 00.0''  W"},
        {F::MeasurementAltField, "40 mts"},
        {F::MeasurementStartFreqField, "98.0 MHz"},
        {F::MeasurementStopFreqField, "100.0 MHz"},
        {F::MeasurementTimeStampField, "01/Jan/2024 - 12:00 Hs"},
    };
    EXPECT_EQ(window.fields, shown);
}

// Files 8 bytes short or 5 bytes long are both Damaged. The name, header and table stay as they
// were, each file gets its own prompt naming it, and no label is written.
TEST_F(SessionStore, LoadOfAFileOfTheWrongLengthIsReportedAndChangesNothing) {
    store.InitHeader();
    store.MeasurementHeader.Comment = "kept";
    store.DensityTable.at(1, 1) = 9.0;
    const std::string good = encodeSession(store.MeasurementHeader, DensityCounts());
    makeLogs({});
    dir.write("Logs/Short.3Ds", good.substr(0, good.size() - 8));
    dir.write("Logs/Long.3Ds", good + "extra");
    for (const char* name : {"Short.3Ds", "Long.3Ds"}) {
        store.CurrentSessionName = "Before.3Ds";
        EXPECT_EQ(store.LoadSession(name), SessionLoad::Damaged) << name;
        EXPECT_EQ(store.CurrentSessionName, "Before.3Ds");
        EXPECT_EQ(store.MeasurementHeader.Comment, "kept");
        EXPECT_EQ(store.DensityTable.at(1, 1), 9.0);
    }
    ASSERT_EQ(prompts.seen.size(), 2u);
    EXPECT_NE(prompts.seen[1].text.find("Long.3Ds"), std::string::npos);
    EXPECT_TRUE(window.fields.empty());
}

// A header of format version 2 is still loaded, but the labels are not written.
TEST_F(SessionStore, LoadOfAnotherVersionLeavesTheLabels) {
    SessionHeader h;
    h.FormatVersion = 2;
    h.Comment = "v2";
    makeLogs({});
    dir.write("Logs/V2.3Ds", encodeSession(h, DensityCounts()));
    EXPECT_EQ(store.LoadSession("V2.3Ds"), SessionLoad::Loaded);
    EXPECT_EQ(store.MeasurementHeader.Comment, "v2");
    EXPECT_TRUE(window.fields.empty());
}

// A missing file or an empty name returns Missing and leaves the current name empty, while the
// header and table are kept. The default name absent on disk returns Fresh instead: the header
// returns to its defaults, the spare text and table are cleared, and a count of 0 is shown.
TEST_F(SessionStore, MissingSessionChangesNothingButTheDefaultStartsFresh) {
    store.InitHeader();
    store.MeasurementHeader.Comment = "old";
    store.MeasurementHeader.Acquisitions = 5;
    store.MeasurementHeader.SpareText = "old spare";
    store.DensityTable.at(7, 7) = 2.0;
    EXPECT_EQ(store.LoadSession("Gone.3Ds"), SessionLoad::Missing);
    EXPECT_EQ(store.LoadSession(""), SessionLoad::Missing);
    EXPECT_EQ(store.CurrentSessionName, "");
    EXPECT_EQ(store.MeasurementHeader.Comment, "old");
    EXPECT_EQ(store.DensityTable.at(7, 7), 2.0);

    EXPECT_EQ(store.LoadSession("Sin Nombre.3Ds"), SessionLoad::Fresh);
    EXPECT_EQ(store.CurrentSessionName, "Sin Nombre.3Ds");
    EXPECT_EQ(store.MeasurementHeader.Comment, "Ingrese un comentario aquí");
    EXPECT_EQ(store.MeasurementHeader.Acquisitions, 0);
    EXPECT_EQ(store.MeasurementHeader.SpareText, "");
    EXPECT_EQ(store.DensityTable, DensityCounts());
    EXPECT_EQ(window.fields[SessionField::MeasurementAquisitonsField], "0");
}

// Runs the startup order: no name matches, so the only entry, the default, is selected and loaded
// Fresh. The first CountAcquisition only starts acquiring. Level 45 lands in row 15 (45 - 30), and
// the second call counts the sweep and saves it.
TEST_F(SessionStore, FirstSweepOfANewInstallationIsSaved) {
    store.InitHeader();
    store.ListSessions();
    store.CurrentSessionName.clear();
    store.SelectCurrentSession();
    store.BuildPalette();
    store.LoadSession(window.entries.at(static_cast<std::size_t>(window.selected)));

    store.CountAcquisition();
    store.AddDensityPoint(0, 45);
    store.CountAcquisition();
    EXPECT_EQ(window.calls.back(), "runScanOld");
    DensityCounts table;
    const auto read = decodeSession(dir.read("Logs/Sin Nombre.3Ds"), table);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Acquisitions, 1);
    EXPECT_EQ(table.at(0, 15), 1.0);
}

// The first call only sets AcquiringFlag and asks for a scan, with no file written. From then on,
// each call counts a sweep, shows the count, redraws, asks for the next scan and saves. Calling
// StopAcquiring twice is harmless.
TEST_F(SessionStore, CountAcquisitionStartsThenCountsSavesAndRedraws) {
    store.InitHeader();
    store.CurrentSessionName = "Run.3Ds";
    store.CountAcquisition();
    EXPECT_TRUE(store.AcquiringFlag);
    EXPECT_EQ(window.calls, std::vector<std::string>{"runScanOld"});
    EXPECT_FALSE(fs::exists(logs("Run.3Ds")));

    window.calls.clear();
    store.CountAcquisition();
    EXPECT_EQ(store.MeasurementHeader.Acquisitions, 1);
    EXPECT_EQ(window.fields[SessionField::MeasurementAquisitonsField], "1");
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"MeasurementAquisitonsField", "ShowSpectrum_3D", "runScanOld"}));
    EXPECT_TRUE(fs::exists(logs("Run.3Ds")));

    store.StopAcquiring();
    EXPECT_FALSE(store.AcquiringFlag);
    store.StopAcquiring();
    EXPECT_FALSE(store.AcquiringFlag);
}

// The row is the level minus 30, so 30 goes to row 0, 100 to row 70 and 50 to row 20; repeated
// points add up. Points outside 0..800 and levels outside 30..100 are dropped, so the whole table
// sums to 4.
TEST_F(SessionStore, PointsCountOnlyWhileAcquiringAndWithinTheTable) {
    store.AddDensityPoint(10, 50);
    EXPECT_EQ(store.DensityTable, DensityCounts()) << "not acquiring";
    store.AcquiringFlag = true;
    const std::pair<int, int> counted[] = {{0, 30}, {800, 100}, {10, 50}, {10, 50}};
    const std::pair<int, int> ignored[] = {{-1, 50}, {801, 50}, {10, 29}, {10, 101}, {10, 286}, {-32768, 30}};
    for (auto [p, l] : counted)
        store.AddDensityPoint(p, l);
    for (auto [p, l] : ignored)
        store.AddDensityPoint(p, l);
    EXPECT_EQ(store.DensityTable.at(0, 0), 1.0);
    EXPECT_EQ(store.DensityTable.at(800, 70), 1.0);
    EXPECT_EQ(store.DensityTable.at(10, 20), 2.0);
    double total = 0;
    for (double c : store.DensityTable.cells())
        total += c;
    EXPECT_EQ(total, 4.0);
}

// The cells sit at the table's edges and inside it; reset clears all of them, zeroes the count and
// shows 0.
TEST_F(SessionStore, ResetClearsEveryCellAndTheCount) {
    store.DensityTable.at(800, 3) = 4.0;
    store.DensityTable.at(5, 70) = 4.0;
    store.DensityTable.at(5, 5) = 4.0;
    store.MeasurementHeader.Acquisitions = 9;
    store.ResetDensity();
    EXPECT_EQ(store.DensityTable, DensityCounts());
    EXPECT_EQ(store.MeasurementHeader.Acquisitions, 0);
    EXPECT_EQ(window.fields[SessionField::MeasurementAquisitonsField], "0");
}

// A CreatedAt of 0 counts as undated and is replaced by the clock's time. The default altitude of
// -777 shows as not available, while a zero latitude shows as 0 degrees S.
TEST_F(SessionStore, ShowingAnUndatedHeaderDatesItNow) {
    store.InitHeader();
    store.MeasurementHeader.CreatedAt = 0.0;
    store.ShowSessionInfo();
    EXPECT_EQ(store.MeasurementHeader.CreatedAt, 45292.5);
    EXPECT_EQ(window.fields[SessionField::MeasurementTimeStampField], "01/Jan/2024 - 12:00 Hs");
    EXPECT_EQ(window.fields[SessionField::MeasurementAltField], "Not available");
    EXPECT_EQ(window.fields[SessionField::MeasurementLatField], " 0°   0' 00.0''  S ");
}

// The spectrum goes in Logs under the session's name, with .spc in place of the ending. It holds
// the count, the step with a leading space, then the start minus one step (88.0 - 0.025 = 87.975),
// then the levels and a blank line. The session file is left untouched, and with no current name
// nothing is written.
TEST_F(SessionStore, SpectrumFileGoesBesideTheSessionUnderItsOwnName) {
    store.InitHeader();
    store.CurrentSessionName = "X.3DS";
    ASSERT_TRUE(store.SaveSession("X.3DS"));
    const std::string session = dir.read("Logs/X.3DS");
    ASSERT_TRUE(store.writeSessionSpectrum(800, 25, 88.0f, "45\r\n"));
    EXPECT_EQ(dir.read("Logs/X.spc"), "800\r\n 25\r\n87.975\r\n45\r\n\r\n");
    EXPECT_EQ(dir.read("Logs/X.3DS"), session);
    store.CurrentSessionName.clear();
    EXPECT_FALSE(store.writeSessionSpectrum(800, 25, 88.0f, "45\r\n"));
}

} // namespace
