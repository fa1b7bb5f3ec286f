// The parts of the random-order test that stand alone: step lines,
// shortening a step list, the rule on acquisition commands read from the
// unit's log, and which windows it counts as acquiring.
#include "platform/testing/temp_dir.h"
#include "testing/random_order/acquisition_watch.h"
#include "testing/random_order/acquisition_windows.h"
#include "testing/random_order/step.h"
#include "testing/random_order/whole_files.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>

namespace random_order {
namespace {

TEST(StepLine, ReadsBackWhatItWrote) {
    const Steps steps{
        {120, Action::Click, "PanelStack", "Form_D.Image1", ""},
        {0, Action::Type, "frmEditMeasurement", "MeasurementNameField", "9 a%,"},
        {35, Action::Close, "QMessageBox", "", ""},
        {60, Action::Restore, "PanelStack", "", ""},
        {7, Action::Key, "Form_bTuner", "", "-"},
        {300, Action::Event, "datagram", "", std::string("12:00 \xC1 alert")},
        {1, Action::Click, "QMessageBox", "=&Yes", ""},
    };
    for (const Step& s : steps)
        EXPECT_EQ(parseStepLine(stepLine(s)), s) << stepLine(s);
    EXPECT_EQ(stepLine(steps[1]), "0 type frmEditMeasurement MeasurementNameField 9%20a%25,");
    Steps skipped = steps;
    skipped[2].skipped = true;
    EXPECT_EQ(parseStepList(stepListText(skipped)), skipped);
}

TEST(StepLine, RefusesWhatIsNoStep) {
    for (const char* line : {"", "# skipped", "12 push Form1 Command1", "-5 click Form1 Command1",
                             "x click a b", "12 click Form1", "12 click Form1 Cmd%4"})
        EXPECT_FALSE(parseStepLine(line)) << line;
}

TEST(StepList, StepsLeftOutGiveTheirDelaysToTheNext) {
    const Steps steps{{10, Action::Click, "W", "a", ""},
                      {20, Action::Click, "W", "b", ""},
                      {30, Action::Click, "W", "c", ""},
                      {40, Action::Click, "W", "d", ""}};
    const Steps middle = withoutSteps(steps, 1, 2);
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle[1].control, "d");
    EXPECT_EQ(middle[1].delayMs, 90);
    EXPECT_EQ(withoutSteps(steps, 3, 5).size(), 3u);
    EXPECT_EQ(withoutSteps(steps, 0, 1).front().delayMs, 30);
}

TEST(WholeFiles, ATextFileIsWholeWhenItsLastLineIsEnded) {
    EXPECT_EQ(textFileFault("1\r\n2\r\n", 2), "");
    EXPECT_NE(textFileFault("1\r\n2", 2), "");
    EXPECT_NE(textFileFault("1\r\n", 2), "");
    EXPECT_NE(textFileFault("", 0), "");
}

// The driver's per-frequency files are read back, whatever the letter case
// of the name; no other file of the folder is taken for one.
TEST(WholeFiles, TheFrequencyFileRuleTakesEveryNameTheDriverGivesAndNoOther) {
    const struct {
        const char* name;
        bool taken;
    } cases[] = {
        {"0985.dat", true},     {"1079.dat", true},      {"0981.5.dat", true},    {"A0530.dat", true},
        {"0985.DAT", true},     {"985.dat", false},      {"09855.dat", false},    {"0981.55.dat", false},
        {"B0530.dat", false},   {"x0985.dat", false},    {"0985.dat.bak", false}, {".tmp.4242.Ab12Cd", false},
        {"0985.res", false},    {"0985.spc", false},     {"scan.dat", false},     {"qm-40.dat", false},
        {"virtual.dat", false}, {"20240303.log", false},
    };
    for (const auto& c : cases) {
        platform::testing::TempDir dir;
        // Cut short: a file the rule takes is reported.
        dir.write(c.name, "45\r\n4");
        const std::string broken = brokenFile(dir.path(), {frequencyFileRule()});
        EXPECT_EQ(broken.empty(), !c.taken) << c.name << ": " << broken;
        if (c.taken && !broken.empty()) {
            EXPECT_NE(broken.find(std::string("\"") + c.name + "\""), std::string::npos) << broken;
        }
    }
}

constexpr std::int64_t Ms = 1'000'000;

class AcquisitionRule : public ::testing::Test {
protected:
    // A log line of the unit: `ms` after its start it read these bytes.
    void unitRead(long ms, const std::string& hex) {
        std::ofstream(dir.file("unit.log"), std::ios::app) << ms << " RX " << hex << "\n";
    }

    platform::testing::TempDir dir;
    // The unit's clock starts at 1000 s of the steady clock.
    const std::int64_t start = 1000'000 * Ms;
    AcquisitionWatch watch{dir.file("unit.log"), start};
};

TEST_F(AcquisitionRule, CommandsMoreThanASecondAfterTheAcquisitionEndedBreakIt) {
    EXPECT_EQ(watch.check(true, start + 100 * Ms), "");
    unitRead(110, "01 41 0E 1A 00 FF");
    EXPECT_EQ(watch.check(true, start + 150 * Ms), "");
    EXPECT_EQ(watch.check(false, start + 200 * Ms), "");
    // A tune and a stop burst are no acquisition; a level command that was on its way is.
    unitRead(300, "01 4E 20 11 00 FF 41 41 41");
    unitRead(1150, "01 41 0E 1B 00 FF");
    EXPECT_EQ(watch.check(false, start + 250 * Ms), "");
    unitRead(1250, "01 41 0E 1C");
    EXPECT_EQ(watch.check(false, start + 300 * Ms), "");
    unitRead(1260, "00 FF");
    const std::string broke = watch.check(false, start + 350 * Ms);
    EXPECT_EQ(broke.substr(0, broke.find('\n')), "acquisition goes on after it ended");
    EXPECT_NE(broke.find("a level command (01 41 0E 1C 00 FF) reached the unit 1.06 s after"),
              std::string::npos)
        << broke;
}

TEST_F(AcquisitionRule, AnAcquisitionShownAgainAllowsItsCommands) {
    EXPECT_EQ(watch.check(false, start), "");
    EXPECT_EQ(watch.check(true, start + 2000 * Ms), "");
    unitRead(3000, "01 46 00 00 00 FF");
    unitRead(3010, "01 41 0D 00 0E 00 04 0A FF");
    EXPECT_EQ(watch.check(true, start + 2100 * Ms), "");
    EXPECT_EQ(watch.check(false, start + 2200 * Ms), "");
}

TEST_F(AcquisitionRule, ChecksTooFarApartCountTheIdleTimeAfresh) {
    EXPECT_EQ(watch.check(false, start), "");
    // An acquisition may have begun and ended unseen between these two.
    EXPECT_EQ(watch.check(false, start + 2000 * Ms), "");
    unitRead(1500, "01 41 0E 1A 00 FF");
    EXPECT_EQ(watch.check(false, start + 2050 * Ms), "");
    for (int ms = 2250; ms <= 3000; ms += 250)
        EXPECT_EQ(watch.check(false, start + ms * Ms), "");
    unitRead(3100, "01 41 0E 1A 00 FF");
    EXPECT_NE(watch.check(false, start + 3150 * Ms), "");
}

// A measuring window whose Cancel is disabled while it runs.
class AcquiringWindow : public ::testing::Test {
protected:
    AcquiringWindow() {
        window.setObjectName("Meter");
        run->setObjectName("Run");
        cancel->setObjectName("Cancel");
        run->setText("Stop");
        cancel->setEnabled(false);
        window.show();
    }

    // The step as the trial takes it: its start, then its answer.
    void take(const Step& step, bool performed) {
        windows.stepStarting(step);
        windows.stepDone(step, performed);
    }

    QWidget window;
    QPushButton* run = new QPushButton(&window);
    QPushButton* cancel = new QPushButton(&window);
    AcquisitionWindows windows{
        {"Meter"}, {{"Meter", "Run", "Stop"}, {"Meter", "Cancel", ""}}, {{"Meter", "Run", "Run"}}};
};

TEST_F(AcquiringWindow, AnsweredStopEndsTheAcquisitionUntilTheNextStart) {
    EXPECT_TRUE(windows.open());
    take({0, Action::Click, "Meter", "Run", ""}, true);
    EXPECT_FALSE(windows.open());
    run->setText("Run");
    take({0, Action::Click, "Meter", "Run", ""}, true);
    EXPECT_TRUE(windows.open());
}

TEST_F(AcquiringWindow, ARefusedCloseOrASkippedPressStopsNothing) {
    // The window refused the close and runs on.
    take({0, Action::Close, "Meter", "", ""}, true);
    EXPECT_TRUE(windows.open());
    // Its Cancel was disabled: the press did not reach it.
    take({0, Action::Click, "Meter", "Cancel", ""}, false);
    EXPECT_TRUE(windows.open());
    window.hide();
    EXPECT_FALSE(windows.open());
}

// A key goes to the focus, here the Stop: only a key that clicks it stops the run.
TEST_F(AcquiringWindow, AKeyToTheStopStopsOnlyWhereItClicksIt) {
    run->setFocus();
    ASSERT_EQ(window.focusWidget(), run);
    for (const char* key : {"0", "Escape", "Enter"})
        take({0, Action::Key, "Meter", "", key}, true);
    EXPECT_TRUE(windows.open()) << "a key that clicks no button taken for a Stop";
    run->setAutoDefault(true);
    take({0, Action::Key, "Meter", "", "Enter"}, true);
    EXPECT_FALSE(windows.open());
}

} // namespace
} // namespace random_order
