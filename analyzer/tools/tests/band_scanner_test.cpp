// The band scanner against the fake driver: the scan file, point and sweep
// runs, the grid refills, and clicks that come while the driver waits.
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/tools/band_scan_print_page.h"
#include "analyzer/tools/band_scanner_window.h"
#include "platform/gui/chart_control.h"
#include "platform/gui/line_shape.h"
#include "platform/gui/twips.h"
#include "platform/testing/captions_fit.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

// Preset 5, no field correction, L/R, band-scan offset 3.
const char* const Settings = "5\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n3\r\n";

std::string lines(int count, int first = 40) {
    std::string text;
    for (int k = 0; k < count; ++k)
        text += std::to_string(first + k % 50) + "\r\n";
    return text;
}

// Each test gets a fresh program state, a panel stack, the fake driver and the settings file.
// `scanner` is a QPointer, so it turns null once the window deletes itself. The tests use that to
// check that closes really happen.
class BandScanner : public ::testing::Test {
protected:
    void SetUp() override {
        // getcwd returns its own buffer on success, so this compares against previousDir_ to check
        // that the call worked; TearDown needs that folder to change back.
        ASSERT_EQ(getcwd(previousDir_, sizeof previousDir_), previousDir_);
        // The scanner reads and writes scan.dat and qm-40.dat in the working folder, so each test
        // runs inside its own temporary folder. The assertions read those files back from there.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        // Station fields such as FieldCorrection and DemoFlag are set by single tests. Resetting
        // the whole state keeps them from leaking into later tests.
        Module1 = Module1State{};
        dir.write("qm-40.dat", Settings);
        panels = std::make_unique<PanelStack>();
    }
    // The scanner goes first because it was built on `*panels`. The print page is deleted on its
    // own because it outlives the scanner. Only then is the panel stack released and the old
    // working folder restored.
    void TearDown() override {
        // If the window already deleted itself, data() is null and the delete does nothing.
        delete scanner.data();
        delete Form_PrintBandScan::existing();
        panels.reset();
        EXPECT_EQ(chdir(previousDir_), 0);
    }

    // The hardware version must be set before Form_Load, because the load and every later run
    // choose sweep or point measuring from it.
    void open(float version) {
        fake.setHardwareVersion(version);
        scanner = new Form_BandSCanner(*panels);
        scanner->Form_Load();
        scanner->show();
        // This marks the opening's calls as seen, so a later newCalls() returns only what the test
        // itself caused. Tests that check the opening sequence read fake.commands() instead.
        fake.newCalls();
    }

    // The driver's commands since the window opened, or since the last
    // look, without the hidden main panels' polls.
    std::vector<std::string> newCalls() { return fake.newCommands(); }
    // rfind(..., 0) == 0 is a prefix test. Appending "(" means a call counts only when the name is
    // followed directly by its argument list, so "QM_Super" does not match any longer name that
    // starts the same way.
    static std::vector<std::string> named(const std::vector<std::string>& calls, const std::string& name) {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(name + "(", 0) == 0)
                out.push_back(c);
        return out;
    }

    // Plays the unit's frames until the sweep run ends; the pan position
    // after each frame.
    std::vector<int> runSweep() {
        // Ticks are driven by hand instead of waiting on Timer1. A tick may end the run or the
        // window, so the loop stops when either happens. The 50-tick guard turns a run that never
        // ends into a failed expectation instead of a hang.
        std::vector<int> pans;
        // One entry per frame. A full run from 87.5 to 108.0 MHz yields 11 entries, one for each
        // chunk started.
        for (int guard = 0; scanner && scanner->Timer1->isActive() && guard < 50; ++guard) {
            scanner->Timer1_Timer();
            pans.push_back(scanner->HScroll1->value());
        }
        return pans;
    }

    const platform::gui::ChartControl& chart() { return *scanner->Graph1; }
    // Walks the 1-based grid and counts non-empty cells equal to `value`. Empty cells are
    // excluded, so a cell cleared to 0 at a run's start is counted but a cell never filled is not.
    int cellsHolding(double value) {
        int n = 0;
        for (int r = 1; r <= chart().rowCount(); ++r)
            for (int c = 1; c <= chart().columnCount(); ++c)
                n += !chart().isEmpty(r, c) && chart().value(r, c) == value;
        return n;
    }

    platform::testing::TempDir dir;
    platform::testing::ScriptedPrompts prompts;
    FakeDriver fake;
    std::unique_ptr<PanelStack> panels;
    // A QPointer, so tests can delete or close the window and still test for null afterwards.
    QPointer<Form_BandSCanner> scanner;

private:
    // Filled by getcwd in SetUp. The zero start keeps it a valid empty string until then.
    char previousDir_[4096]{};
};

TEST_F(BandScanner, OpeningLaysScanDatOutAsTheOddGridAndRetunes) {
    dir.write("scan.dat", lines(110));
    open(1.7f);
    EXPECT_EQ(chart().columnCount(), 5);
    EXPECT_EQ(chart().value(1, 3), 40);  // line 1: 87.5 MHz
    EXPECT_EQ(chart().value(21, 5), 42); // line 103: 107.9 MHz
    EXPECT_TRUE(chart().isEmpty(1, 1));
    const auto calls = fake.commands();
    ASSERT_GE(calls.size(), 4u);
    // Opening first stops the unit, then asks its version, and ends by retuning it with QM_Normal.
    EXPECT_EQ(calls[0], "QM_Parar()");
    EXPECT_EQ(calls[1], "QM_getHardwareVersion()");
    EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u);

    delete scanner.data();
    dir.write("scan.dat", lines(10, 60));
    open(1.7f);
    EXPECT_EQ(chart().value(3, 2), 69); // line 10
    EXPECT_TRUE(chart().isEmpty(3, 3));
    EXPECT_TRUE(chart().isEmpty(21, 5));
}

// With no scan.dat there is no prompt and no cell at all, not even zeros, and opening must not
// create the file.
TEST_F(BandScanner, AMissingScanFileIsAnEmptyScan) {
    open(1.7f);
    EXPECT_TRUE(prompts.seen.empty());
    EXPECT_EQ(cellsHolding(0), 0);
    EXPECT_TRUE(chart().isEmpty(1, 3));
    EXPECT_FALSE(std::filesystem::exists(dir.file("scan.dat")));
}

// Field correction "15" adds 1.5 before the floor, so 45.6 gives 47. At 881 (88.1 MHz, row 2,
// column 1), −5.2 + 1.5 = −3.7 gives −4. In a sweep run the settings' band-scan offset of 3 is not
// added.
TEST_F(BandScanner, SweepRunsTheBandInElevenChunksAndWritesTheOddScan) {
    fake.setFramePerSweep(true);
    fake.setLevel(45.6f);
    fake.setLevelAt(881, -5.2f);
    Module1.station().FieldCorrection = "15";
    open(1.7f);
    scanner->Command3D1->click();
    // During a run, the start button reads "Stop" and the close button reads "Wait"; both return
    // to their idle captions when the run ends.
    EXPECT_EQ(scanner->Command3D1->text(), "Stop");
    EXPECT_EQ(scanner->CommandClose->text(), "Wait");
    // The pan stays at 0 for the first six chunks, then steps by 2 per frame up to 6 and holds
    // there.
    EXPECT_EQ(runSweep(), (std::vector<int>{0, 0, 0, 0, 0, 0, 2, 4, 6, 6, 6}));

    const auto calls = newCalls();
    const auto starts = named(calls, "QM_StartEspectro");
    ASSERT_EQ(starts.size(), 11u);
    // Frequencies are in tenths of a megahertz. Each chunk spans 20 of them, and the last chunk is
    // cut short at 1080. That makes 11 starts from 875. The last argument is the odd grid's step;
    // test 182 shows 250 for the 250 kHz grid.
    EXPECT_EQ(starts.front(), "QM_StartEspectro(875, 895, 100)");
    EXPECT_EQ(starts[1], "QM_StartEspectro(895, 915, 100)");
    EXPECT_EQ(starts.back(), "QM_StartEspectro(1075, 1080, 100)");
    // Each frame's pass, then the unit stopped before the next chunk.
    for (std::size_t i = 0, seen = 0; i < calls.size(); ++i) {
        // The first start has no frame before it. Every later start must follow that frame's
        // QM_GetEspectro and then a QM_Parar, in that order.
        if (calls[i].rfind("QM_StartEspectro", 0) == 0 && seen++ > 0) {
            EXPECT_EQ(calls[i - 1], "QM_Parar()") << i;
            EXPECT_EQ(calls[i - 2].rfind("QM_GetEspectro(", 0), 0u) << i;
        }
    }
    // A sweep run never measures point by point.
    EXPECT_EQ(named(calls, "QM_Super").size(), 0u);
    EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u);

    // A finished sweep leaves "&New Run" with a capital R, while point runs and refused starts
    // leave "&New run". The tests check each exact caption.
    EXPECT_EQ(scanner->Command3D1->text(), "&New Run");
    EXPECT_EQ(scanner->CommandClose->text(), "Ok");
    EXPECT_EQ(chart().value(1, 3), 47); // floor(45.6 + 1.5), no offset
    EXPECT_EQ(chart().value(2, 1), -4);
    const std::string scan = dir.read("scan.dat");
    EXPECT_EQ(scan.substr(0, 12), "47\r\n47\r\n47\r\n");
    EXPECT_EQ(scan.substr(12, 4), "-4\r\n");
    EXPECT_EQ(scan.size(), 103 * 4u);
    EXPECT_EQ(scan.substr(scan.size() - 4), "47\r\n");
    // The run changes the unit's mode in qm-40.dat, and this check requires the original settings
    // to be written back once the run ends.
    EXPECT_EQ(dir.read("qm-40.dat"), Settings); // back to L/R after the run
}

// Only odd-grid runs write scan.dat. A 250 kHz sweep still runs 11 chunks with step 250 but leaves
// the file as it was.
TEST_F(BandScanner, OtherGridsSweepButKeepTheOddScanFile) {
    dir.write("scan.dat", lines(103));
    fake.setFramePerSweep(true);
    open(1.7f);
    scanner->Option_250Khz->click();
    scanner->Command3D1->click();
    runSweep();
    const auto starts = named(newCalls(), "QM_StartEspectro");
    ASSERT_EQ(starts.size(), 11u);
    EXPECT_EQ(starts.front(), "QM_StartEspectro(875, 895, 250)");
    EXPECT_EQ(dir.read("scan.dat"), lines(103));
    EXPECT_EQ(scanner->CommandClose->text(), "Ok");
}

// Unit versions 2.0, 1.0, 0.0 and 1.69 all get point runs: 103 QM_Super calls from 875 to 1079 in
// steps of 2. Only version 2.0 turns SSCommand1's text red; the others keep the colour they had
// before the run.
TEST_F(BandScanner, UnitsWithoutTheSweepAreMeasuredPointByPoint) {
    const struct {
        float version;
        bool red;
    } cases[] = {{2.0f, true}, {1.0f, false}, {0.0f, false}, {1.69f, false}};
    for (const auto& c : cases) {
        // Resets calls and settings from the previous case. The first delete is on a null pointer
        // and does nothing.
        fake.reset();
        delete scanner.data();
        open(c.version);
        const QColor before = scanner->SSCommand1->palette().color(QPalette::ButtonText);
        scanner->Command3D1->click();
        const auto supers = named(newCalls(), "QM_Super");
        ASSERT_EQ(supers.size(), 103u) << c.version;
        for (std::size_t k = 0; k < supers.size(); ++k)
            EXPECT_EQ(supers[k], "QM_Super(" + std::to_string(875 + 2 * k) + ")");
        EXPECT_EQ(scanner->SSCommand1->palette().color(QPalette::ButtonText) == QColor(255, 0, 0), c.red)
            << c.version;
        if (!c.red) {
            EXPECT_EQ(scanner->SSCommand1->palette().color(QPalette::ButtonText), before);
        }
        EXPECT_EQ(scanner->CommandClose->text(), "Ok");
        EXPECT_EQ(scanner->Command3D1->text(), "&New run");
    }
}

// Point runs add the settings' offset of 3 after the floor. So 45.6 + 1.5 gives 47, plus 3 makes
// 50. At 877 (87.7 MHz, row 1, column 4), −7 + 1.5 = −5.5 floors to −6, plus 3 makes −3. The file
// then holds two 4-byte lines followed by 101 more.
TEST_F(BandScanner, PointRunLevelsCarryTheOffsetAndOddRunsWriteTheFile) {
    fake.setLevel(45.6f);
    fake.setLevelAt(877, -7.0f);
    Module1.station().FieldCorrection = "15";
    open(1.0f);
    scanner->Command3D1->click();
    EXPECT_EQ(chart().value(1, 3), 50); // floor(45.6 + 1.5) + 3
    EXPECT_EQ(chart().value(1, 4), -3);
    const std::string scan = dir.read("scan.dat");
    EXPECT_EQ(scan.substr(0, 8), "50\r\n-3\r\n");
    EXPECT_EQ(scan.size(), 8 + 101 * 4u);
    EXPECT_EQ(scan.substr(scan.size() - 4), "50\r\n");
    const auto calls = newCalls();
    // Measured in L+R/L-R, then back to L/R and measuring normally.
    EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u);
    // The run switches the unit's mode, and this check requires qm-40.dat to be back to the
    // original settings afterwards.
    EXPECT_EQ(dir.read("qm-40.dat"), Settings);
}

// Each grid's point run covers only its own cells. Even runs go from 876 to 1078 in steps of 2
// (102 calls). The 250 kHz grid goes from 875 to 1077.5 (82 calls). All goes from 875 to 1079 (205
// calls). None of these runs touches scan.dat.
TEST_F(BandScanner, PointRunsStopAtTheGridsLastCell) {
    const struct {
        const char* option;
        std::size_t calls;
        const char* first;
        const char* last;
    } cases[] = {{"Option_Pares", 102, "QM_Super(876)", "QM_Super(1078)"},
                 {"Option_250Khz", 82, "QM_Super(875)", "QM_Super(1077.5)"},
                 {"Option_All", 205, "QM_Super(875)", "QM_Super(1079)"}};
    dir.write("scan.dat", lines(103));
    open(1.0f);
    for (const auto& c : cases) {
        scanner->findChild<QRadioButton*>(c.option)->click();
        // Clicking the option refills the grid with its own calls. Reading them here keeps those
        // calls out of the run's count.
        newCalls();
        scanner->Command3D1->click();
        const auto supers = named(newCalls(), "QM_Super");
        ASSERT_EQ(supers.size(), c.calls) << c.option;
        EXPECT_EQ(supers.front(), c.first);
        EXPECT_EQ(supers.back(), c.last);
    }
    EXPECT_EQ(dir.read("scan.dat"), lines(103));
}

// The tenth QM_Super returns 4 instead of 0, which ends the run. The unit is left stopped, with no
// retune yet. Channel 9 (89.1 MHz) holds 60 + 3 offset = 63. Channel 10 keeps the 0 it was cleared
// to at the start, so it is zero but not empty.
TEST_F(BandScanner, ARefusedLevelEndsThePointRunAndTheCloseRetunes) {
    dir.write("scan.dat", lines(103));
    fake.setLevel(60);
    open(1.0f);
    std::vector<std::int32_t> results(9, 0);
    results.push_back(4);
    fake.queueResults("QM_Super", results);
    scanner->Command3D1->click();
    auto calls = newCalls();
    EXPECT_EQ(named(calls, "QM_Super").size(), 10u);
    EXPECT_EQ(calls.back(), "QM_Parar()");
    EXPECT_EQ(scanner->CommandClose->text(), "Ok");
    EXPECT_EQ(chart().value(3, 1), 63); // channel 9: 89.1 MHz
    EXPECT_EQ(chart().value(3, 2), 0);  // channel 10 stays cleared
    EXPECT_FALSE(chart().isEmpty(3, 2));
    EXPECT_EQ(dir.read("scan.dat"), lines(103));

    // Because the refused run left the unit stopped, the close stops it again and then retunes.
    // qWait(0) lets the deferred delete run.
    scanner->CommandClose->click();
    calls = newCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "QM_Parar()");
    EXPECT_EQ(calls[1].rfind("QM_Normal(", 0), 0u);
    QTest::qWait(0);
    EXPECT_TRUE(scanner.isNull());
}

// The hook counts zeroes during the first chunk's start, after the run's clear and before any
// frame fills cells. Every cell of 21 rows is cleared, including those below the band: 21 × 5 =
// 105, 21 × 4 = 84, or 21 × 10 = 210.
TEST_F(BandScanner, ClearingAtTheRunsStartZeroesEveryCellOfTheLayout) {
    fake.setLevel(70);
    fake.setFramePerSweep(true);
    open(1.7f);
    const struct {
        const char* option;
        int cells;
    } cases[] = {{"Option_Impares", 105}, {"Option_Pares", 105}, {"Option_250Khz", 84}, {"Option_All", 210}};
    for (const auto& c : cases) {
        scanner->findChild<QRadioButton*>(c.option)->click();
        int zeroes = -1;
        fake.inside("QM_StartEspectro", 1, [&] { zeroes = cellsHolding(0); });
        scanner->Command3D1->click();
        EXPECT_EQ(zeroes, c.cells) << c.option;
        runSweep();
        // The reset also drops this case's hook and level, so they are set again for the next
        // grid.
        fake.reset();
        fake.setLevel(70);
        fake.setFramePerSweep(true);
    }
}

// A grid change lays out the new grid and fills it only with QM_GetEspectro reads, one per cell
// from 875 to 1079. It makes no stop, no retune and no file write, and leaves the captions idle.
// The level is 55.5 + 1.5 = 57, with no offset added.
TEST_F(BandScanner, GridOptionsReLayAndRefillWithoutFileCaptionOrRetune) {
    dir.write("scan.dat", lines(103));
    fake.setLevel(55.5f);
    Module1.station().FieldCorrection = "15";
    open(1.7f);

    scanner->Option_All->click();
    auto calls = newCalls();
    EXPECT_EQ(chart().columnCount(), 10);
    const auto reads = named(calls, "QM_GetEspectro");
    ASSERT_EQ(reads.size(), 205u);
    EXPECT_EQ(reads.front(), "QM_GetEspectro(875)");
    EXPECT_EQ(reads.back(), "QM_GetEspectro(1079)");
    EXPECT_EQ(calls.size(), reads.size()); // no stop, no retune
    for (int c = 1; c <= 5; ++c)
        EXPECT_TRUE(chart().isEmpty(1, c)) << c; // 87.0 to 87.4: below the driver's range
    EXPECT_EQ(chart().value(1, 6), 57);
    EXPECT_EQ(chart().value(21, 10), 57);
    EXPECT_EQ(chart().rowLabel(1), "     87.5");
    EXPECT_EQ(chart().rowLabel(2), "88.0         ");

    scanner->Option_250Khz->click();
    EXPECT_EQ(chart().columnCount(), 4);
    EXPECT_EQ(named(newCalls(), "QM_GetEspectro").size(), 82u);
    EXPECT_EQ(chart().value(21, 4), 57);

    scanner->Option_Pares->click();
    EXPECT_EQ(chart().rowLabel(1), "     87.6");
    EXPECT_EQ(chart().rowLabel(21), "107.0         ");
    EXPECT_EQ(named(newCalls(), "QM_GetEspectro").size(), 102u);

    EXPECT_EQ(dir.read("scan.dat"), lines(103));
    EXPECT_EQ(scanner->Command3D1->text(), "&New run");
    EXPECT_EQ(scanner->CommandClose->text(), "&Cancel");
}

// On a point-measuring unit, a refill stops the unit, measures each odd cell with QM_Super, stops
// again and retunes: 1 + 103 + 2 calls. The level stays at 55 because refills add no offset.
TEST_F(BandScanner, ARefillOnAUnitWithoutTheSweepStopsMeasuresAndRetunes) {
    fake.setLevel(55);
    open(1.0f);
    scanner->Option_Impares->click();
    const auto calls = newCalls();
    ASSERT_EQ(calls.size(), 1 + 103 + 2u);
    EXPECT_EQ(calls.front(), "QM_Parar()");
    EXPECT_EQ(calls[1], "QM_Super(875)");
    EXPECT_EQ(calls[calls.size() - 2], "QM_Parar()");
    EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u);
    EXPECT_EQ(chart().value(21, 5), 55); // no offset in a refill
}

// A close clicked during the fifth QM_Super hides the window but keeps it alive until that call
// returns. The refill then stops early and retunes, and the window is deleted when events run.
TEST_F(BandScanner, ACloseDuringARefillEndsItAndClosesAfter) {
    open(1.0f);
    bool heldOutOfSight = false;
    fake.inside("QM_Super", 5, [&] {
        scanner->CommandClose->click();
        heldOutOfSight = !scanner.isNull() && !scanner->isVisible();
    });
    scanner->Option_All->click();
    const auto calls = newCalls();
    EXPECT_TRUE(heldOutOfSight);
    EXPECT_EQ(named(calls, "QM_Super").size(), 5u);
    EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u);
    QTest::qWait(0);
    EXPECT_TRUE(scanner.isNull());
}

// While a QM_Super call is in progress, the start button and grid options are ignored, and "Wait"
// ends the run without closing. The grid stays odd, scan.dat is unchanged, and StopRequested stays
// set until the next run begins.
TEST_F(BandScanner, WaitEndsThePointRunAndClicksMeanwhileAreIgnored) {
    dir.write("scan.dat", lines(103));
    open(1.0f);
    bool stayed = false;
    fake.inside("QM_Super", 5, [&] {
        scanner->Command3D1->click();
        scanner->Option_All->click();
        scanner->CommandClose->click(); // "Wait"
        stayed = !scanner.isNull() && scanner->isVisible();
    });
    scanner->Command3D1->click();
    const auto calls = newCalls();
    EXPECT_EQ(named(calls, "QM_Super").size(), 5u);
    EXPECT_EQ(named(calls, "QM_StartEspectro").size(), 0u);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(scanner->Option_Impares->isChecked());
    EXPECT_EQ(chart().columnCount(), 5);
    EXPECT_EQ(scanner->CommandClose->text(), "Ok");
    EXPECT_TRUE(scanner->StopRequested);
    EXPECT_EQ(dir.read("scan.dat"), lines(103));

    // The next run starts normally.
    fake.onCall(nullptr);
    scanner->Command3D1->click();
    EXPECT_EQ(named(newCalls(), "QM_Super").size(), 103u);
    EXPECT_FALSE(scanner->StopRequested);
}

// The desktop's close is not CommandClose: it ends the point run as "Wait"
// does, then, out of sight until the run's call returns, closes, retuning
// the unit that the short run left stopped.
TEST_F(BandScanner, TheDesktopsCloseEndsThePointRunAndClosesAfterIt) {
    // hideMainPanels lets the test check that the main panels come back after the scanner goes
    // away.
    dir.write("scan.dat", lines(103));
    open(1.0f);
    panels->hideMainPanels();
    bool heldOutOfSight = false;
    fake.inside("QM_Super", 5, [&] {
        scanner->close();
        // The deferred delete is flushed during the call to prove the window survives while the
        // driver call is under way.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        heldOutOfSight = !scanner.isNull() && !scanner->isVisible();
    });
    scanner->Command3D1->click();
    const auto calls = newCalls();
    EXPECT_TRUE(heldOutOfSight);
    EXPECT_EQ(named(calls, "QM_Super").size(), 5u);
    EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u);
    EXPECT_EQ(dir.read("scan.dat"), lines(103));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(scanner.isNull());
    EXPECT_TRUE(panels->isVisible());
}

// A start refused on the first chunk stops the timer at once. With results 0, 0, 3 the third start
// fails, so runSweep sees two frames. "Wait" between frames stops the run too, and leaves the unit
// for the close to retune.
TEST_F(BandScanner, SweepRunsEndWhenTheStartIsRefusedOrWaitIsClicked) {
    fake.setFramePerSweep(true);
    open(1.7f);
    fake.queueResults("QM_StartEspectro", {3});
    scanner->Command3D1->click();
    EXPECT_FALSE(scanner->Timer1->isActive());
    EXPECT_EQ(scanner->CommandClose->text(), "Ok");
    EXPECT_EQ(scanner->Command3D1->text(), "&New run");

    fake.queueResults("QM_StartEspectro", {0, 0, 3});
    scanner->Command3D1->click();
    // Two frames are played before the third chunk's start is refused.
    EXPECT_EQ(runSweep().size(), 2u);
    EXPECT_FALSE(scanner->Timer1->isActive());
    EXPECT_EQ(scanner->CommandClose->text(), "Ok");
    EXPECT_EQ(scanner->Command3D1->text(), "&New Run");

    scanner->Command3D1->click();
    scanner->Timer1_Timer();
    scanner->CommandClose->click(); // "Wait" between frames
    EXPECT_FALSE(scanner->Timer1->isActive());
    EXPECT_EQ(scanner->CommandClose->text(), "Ok");
    newCalls();
    scanner->CommandClose->click(); // the unit was left stopped: the close retunes
    const auto calls = newCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].rfind("QM_Normal(", 0), 0u);
}

// The frame's own QM_Parar is the one after those already counted. Inside it, a Stop click and a
// second tick arrive. The test expects one frame read, no next chunk, a retune, and idle captions,
// so the re-entered tick does not process a frame.
TEST_F(BandScanner, StopDuringAFramesCallsEndsTheRunAfterIt) {
    fake.setFramePerSweep(true);
    open(1.7f);
    scanner->Command3D1->click();
    scanner->Timer1_Timer();
    newCalls();
    // The frame's stop pumps: Stop and another tick come in meanwhile.
    const int stops = static_cast<int>(named(fake.calls(), "QM_Parar").size());
    fake.inside("QM_Parar", stops + 1, [&] {
        scanner->Command3D1->click();
        scanner->Timer1_Timer();
    });
    scanner->Timer1_Timer();
    const auto calls = newCalls();
    EXPECT_EQ(named(calls, "QM_StartEspectro").size(), 0u);
    EXPECT_EQ(named(calls, "QM_TramaEspectroRecibida").size(), 1u);
    EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u);
    EXPECT_FALSE(scanner->Timer1->isActive());
    EXPECT_EQ(scanner->Command3D1->text(), "&New Run");
    EXPECT_EQ(scanner->CommandClose->text(), "Ok");
}

// A Stop click between frames retunes at once without starting a chunk. The next click begins a
// fresh run with a single start and an active timer.
TEST_F(BandScanner, StopClickedBetweenFramesRetunesAndTheNextClickStartsARun) {
    fake.setFramePerSweep(true);
    open(1.7f);
    scanner->Command3D1->click();
    scanner->Timer1_Timer();
    newCalls();
    scanner->Command3D1->click();
    auto calls = newCalls();
    EXPECT_EQ(named(calls, "QM_StartEspectro").size(), 0u);
    EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u);
    EXPECT_EQ(scanner->Command3D1->text(), "&New Run");
    scanner->Command3D1->click();
    EXPECT_EQ(named(newCalls(), "QM_StartEspectro").size(), 1u);
    EXPECT_TRUE(scanner->Timer1->isActive());
}

// In demo mode the start button makes no driver call and leaves the captions idle, but grid
// changes still read every cell.
TEST_F(BandScanner, DemoModeStartsNoRunButTheGridsStillRefill) {
    Module1.station().DemoFlag = "si";
    fake.setLevel(50);
    open(1.7f);
    scanner->Command3D1->click();
    EXPECT_TRUE(newCalls().empty());
    EXPECT_EQ(scanner->Command3D1->text(), "&New run");
    EXPECT_EQ(scanner->CommandClose->text(), "&Cancel");
    scanner->Option_All->click();
    EXPECT_EQ(named(newCalls(), "QM_GetEspectro").size(), 205u);
}

// Moving the pan to 6 shifts the chart left inside its frame, from −280 to −5800 twips, while its
// right edge stays inside SSPanel3.
TEST_F(BandScanner, CaptionsFitAndPanningMovesTheChartInItsFrame) {
    open(1.7f);
    platform::testing::expectTextsFit(*scanner);
    for (const QRadioButton* option : scanner->findChildren<QRadioButton*>())
        EXPECT_LE(option->sizeHint().width(), option->width()) << option->objectName().toStdString();
    const int left0 = scanner->Graph1->x();
    scanner->HScroll1->setValue(6);
    EXPECT_EQ(scanner->Graph1->x(), platform::gui::twipsToPixels(-5800));
    EXPECT_EQ(left0, platform::gui::twipsToPixels(-280));
    EXPECT_LE(scanner->Graph1->geometry().right(), scanner->SSPanel3->width());
}

// Closing with no run active calls nothing in the driver, deletes the window once events run, and
// shows the main panels again.
TEST_F(BandScanner, CloseShowsTheMainPanelsWithoutADriverCall) {
    open(1.7f);
    panels->hideMainPanels();
    scanner->close();
    EXPECT_TRUE(newCalls().empty());
    QTest::qWait(0);
    EXPECT_TRUE(scanner.isNull());
    EXPECT_TRUE(panels->isVisible());
}

// These tests set fixed title and brand texts, send printing to PDF files in a folder named by
// QM40_PRINT_PDF, and fix the locale to English (United States) so the printed date can be
// predicted. TearDown undoes these settings before the base teardown.
class BandScanPage : public BandScanner {
protected:
    void SetUp() override {
        BandScanner::SetUp();
        Module1.TitleText = "Sondrel";
        Module1.BrandName = "Pellar";
        pdfDir = QString::fromStdString(dir.path()) + "/pdf";
        QDir().mkpath(pdfDir);
        qputenv("QM40_PRINT_PDF", pdfDir.toUtf8());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        qunsetenv("QM40_PRINT_PDF");
        QLocale::setDefault(QLocale::c());
        BandScanner::TearDown();
    }
    Form_PrintBandScan& page() { return Form_PrintBandScan::instance(); }
    // Checks that each of the ten legend labels is hidden exactly when its line is, and returns
    // the shown labels in series order.
    QStringList shownLegend() {
        QStringList texts;
        for (int s = 0; s < 10; ++s) {
            EXPECT_EQ(page().Label_Serie[s]->isHidden(), page().SeriesLine[s]->isHidden()) << s;
            if (!page().Label_Serie[s]->isHidden())
                texts << page().Label_Serie[s]->text();
        }
        return texts;
    }
    // Returns an empty string unless exactly one PDF was printed. Otherwise it converts that PDF
    // with pdftotext in layout mode, writes to standard output, and waits up to 30 seconds.
    QString pdfText() {
        const QStringList files = QDir(pdfDir).entryList({"*.pdf"}, QDir::Files);
        if (files.size() != 1)
            return {};
        QProcess p;
        p.start("pdftotext", {"-layout", pdfDir + "/" + files[0], "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QString pdfDir;
};

TEST_F(BandScanPage, TheCommentCaptionStandsOffThePagesEdgeBesideItsBox) {
    open(1.7f);
    Form_PrintBandScan& page = *Form_PrintBandScan::existing();
    page.show();
    EXPECT_GE(page.Label9->x(), platform::gui::twipsToPixels(120));
    EXPECT_LT(page.Label9->geometry().right(), page.Text1->x());
    platform::testing::expectTextsFit(page);
}

// Opening the scanner already builds the print page, hidden, with the scanner's odd chart, the odd
// legend, and the same ten series colours as both charts. With this fixture's brand the two
// pictures differ, while the print test's brand makes them equal.
TEST_F(BandScanPage, TheScannersOpenMakesThePageWithItsChartAndTheOddLegend) {
    dir.write("scan.dat", lines(103));
    open(1.7f);
    Form_PrintBandScan* made = Form_PrintBandScan::existing();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isHidden());
    EXPECT_EQ(made->Label18->text(), "Sondrel  Band Scanner");
    EXPECT_EQ(made->Label2->text(), "Sondrel FM    Band Scanner");
    EXPECT_EQ(made->Graph1->columnCount(), 5);
    EXPECT_EQ(made->Graph1->value(1, 3), 40);
    EXPECT_EQ(made->Graph1->value(21, 5), 42);
    EXPECT_EQ(shownLegend(), (QStringList{".1", ".3", ".5", ".7", ".9"}));
    const QColor swatches[] = {{255, 0, 0},     {0, 255, 0},  {0, 0, 255}, {255, 255, 0}, {255, 0, 255},
                               {128, 255, 255}, {64, 64, 64}, {128, 0, 0}, {0, 128, 0},   {0, 0, 128}};
    for (int s = 0; s < 10; ++s) {
        EXPECT_EQ(made->SeriesLine[s]->borderColor(), swatches[s]) << s;
        EXPECT_EQ(made->Graph1->seriesColor(s + 1), swatches[s]) << s;
        EXPECT_EQ(scanner->Graph1->seriesColor(s + 1), swatches[s]) << s;
    }
    EXPECT_EQ(made->Picture2->pixmap().toImage() == made->Picture4->pixmap().toImage(), false);
}

// Each grid change updates the page's legend, columns and values. The page's row labels are plain
// row starts (87.0, 88.0), unlike the scanner's padded labels.
TEST_F(BandScanPage, GridsSetThePagesLabelsAndLegend) {
    fake.setLevel(61);
    open(1.7f);
    scanner->Option_250Khz->click();
    EXPECT_EQ(shownLegend(), (QStringList{".0", ".25", ".5", ".75"}));
    EXPECT_EQ(page().Graph1->columnCount(), 4);
    EXPECT_EQ(page().Graph1->value(21, 4), 61);
    scanner->Option_All->click();
    EXPECT_EQ(shownLegend(), (QStringList{".0", ".1", ".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9"}));
    EXPECT_TRUE(page().Graph1->isEmpty(1, 5));
    scanner->Option_Pares->click();
    EXPECT_EQ(page().Graph1->rowLabel(1), "87.0");
    EXPECT_EQ(page().Graph1->rowLabel(2), "88.0");
    EXPECT_EQ(shownLegend(), (QStringList{".0", ".2", ".4", ".6", ".8"}));
    scanner->Option_All->click();
    scanner->Option_Impares->click();
    EXPECT_EQ(shownLegend(), (QStringList{".1", ".3", ".5", ".7", ".9"}));
    EXPECT_EQ(page().Graph1->rowLabel(1), "87.1");
}

// After the scanner closes, the page still exists and keeps its comment. The next open lays it out
// as the odd grid again, filled from the new scan.dat.
TEST_F(BandScanPage, ThePageOutlivesTheScannerAndTheNextOpenResetsItToOdd) {
    open(1.7f);
    scanner->Option_All->click();
    scanner->SSCommand1->click();
    page().Text1->setText("kept");
    scanner->CommandClose->click();
    QTest::qWait(0);
    ASSERT_TRUE(scanner.isNull());
    ASSERT_NE(Form_PrintBandScan::existing(), nullptr);
    EXPECT_EQ(page().Text1->text(), "kept");

    dir.write("scan.dat", lines(5, 70));
    open(1.7f);
    EXPECT_EQ(page().Graph1->columnCount(), 5);
    EXPECT_EQ(page().Graph1->value(1, 3), 70);
    EXPECT_TRUE(page().Graph1->isEmpty(21, 5));
    EXPECT_EQ(page().Graph1->rowLabel(2), "88.1");
    EXPECT_EQ(shownLegend(), (QStringList{".1", ".3", ".5", ".7", ".9"}));
}

// Cancel only hides the page. Print writes the PDF, deletes the page without a prompt, and leaves
// out the button and comment captions. The next page starts with an empty comment and the
// scanner's current All grid.
TEST_F(BandScanPage, PrintModeShowsTheDateAndPrintPrintsTheCommentAndDiscardsThePage) {
    Module1.BrandName = "Quibex";
    fake.setLevel(66);
    open(1.7f);
    EXPECT_EQ(page().Picture2->pixmap().toImage(), page().Picture4->pixmap().toImage());
    scanner->Option_All->click();
    scanner->SSCommand1->click();
    const QString date = QLocale().toString(QDate::currentDate(), "dddd d, MMMM yyyy");
    EXPECT_EQ(page().Label2->text(), date);
    EXPECT_TRUE(page().isVisible());
    page().SSCommand1->click(); // Cancel keeps the page and its comment
    EXPECT_TRUE(page().isHidden());
    scanner->SSCommand1->click();
    page().Text1->setText("Antenna A, north site");
    page().SSCommand2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form_PrintBandScan::existing(), nullptr);
    EXPECT_TRUE(prompts.seen.empty());

    const QString text = pdfText();
    EXPECT_TRUE(text.contains("Sondrel Band Scanner")) << text.toStdString();
    EXPECT_TRUE(text.contains(date)) << text.toStdString();
    EXPECT_TRUE(text.contains("Antenna A, north site")) << text.toStdString();
    EXPECT_TRUE(text.contains("100")) << text.toStdString();
    EXPECT_TRUE(text.contains(".9")) << text.toStdString();
    for (const char* absent : {"Print", "Cancel", "Comment"})
        EXPECT_FALSE(text.contains(absent)) << absent;

    // A new page starts with an empty comment and the scanner's chart and legend.
    scanner->SSCommand1->click();
    EXPECT_EQ(page().Text1->text(), "");
    EXPECT_EQ(page().Graph1->columnCount(), 10);
    EXPECT_EQ(page().Graph1->value(21, 10), 66);
    EXPECT_EQ(page().Graph1->rowLabel(1), "87.0");
    EXPECT_EQ(shownLegend().size(), 10);
}

// Pointing the output at a folder that does not exist makes the print fail. That gives one prompt,
// and the page stays visible with its comment.
TEST_F(BandScanPage, AFailedPrintIsReportedAndKeepsThePageWithItsComment) {
    open(1.7f);
    qputenv("QM40_PRINT_PDF", (pdfDir + "/missing/folder").toUtf8());
    scanner->SSCommand1->click();
    page().Text1->setText("not lost");
    QPointer<Form_PrintBandScan> kept(&page());
    page().SSCommand2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(kept);
    EXPECT_EQ(prompts.seen.size(), 1u);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(kept->Text1->text(), "not lost");
}

} // namespace
