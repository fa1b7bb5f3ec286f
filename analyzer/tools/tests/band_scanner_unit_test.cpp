// The band scanner through the real driver against the simulated unit: the
// stations of its band stand above their neighbours on the All grid, from a
// sweep run and from a point run.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/tools/band_scanner_window.h"
#include "analyzer/tools/tests/calibrated_driver.h"
#include "platform/gui/chart_control.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/sim_process.h"

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class BandScannerWithUnit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_EQ(getcwd(previousDir_, sizeof previousDir_), previousDir_);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        Module1 = Module1State{};
        ASSERT_TRUE(sim.started());
        // The driver reads [comm] of the serial.ini beside itself; the port's device it finds in
        // the working folder's first.
        useCalibratedDriver().write("serial.ini", "[comm]\r\nstopBytes=10\r\n");
        dir.write("serial.ini", "[devices]\r\nCOM2=" + sim.devicePath() + "\r\n");
        dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n");
        ASSERT_EQ(Declares::QM_Init(), 0);
        panels = std::make_unique<PanelStack>();
    }
    void TearDown() override {
        delete scanner.data();
        panels.reset();
        Declares::QM_Terminate();
        EXPECT_EQ(chdir(previousDir_), 0);
    }

    platform::testing::TempDir dir;
    platform::testing::ScriptedPrompts prompts;
    unitsim::testing::SimProcess sim{{"--power-up-stream", "fm", "--version", GetParam()}};
    std::unique_ptr<PanelStack> panels;
    QPointer<Form_BandSCanner> scanner;

private:
    char previousDir_[4096]{};
};

TEST_P(BandScannerWithUnit, StationsTopTheirNeighboursOnTheAllGrid) {
    scanner = new Form_BandSCanner(*panels);
    scanner->Form_Load();
    scanner->show();
    scanner->Option_All->click();
    scanner->Command3D1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanner->CommandClose->text() == "Ok"; }, 60000));
    EXPECT_TRUE(prompts.seen.empty());

    const platform::gui::ChartControl& chart = *scanner->Graph1;
    const struct { int row, column; } stations[] = {{2, 2}, {9, 3}, {15, 8}}; // 88.1, 95.2, 101.7 MHz
    for (const auto& s : stations) {
        const double level = chart.value(s.row, s.column);
        EXPECT_GT(level, chart.value(s.row, s.column - 1) + 5) << s.row << " " << s.column;
        EXPECT_GT(level, chart.value(s.row, s.column + 1) + 5) << s.row << " " << s.column;
    }
    EXPECT_NEAR(chart.value(9, 3), 70, 2);
}

INSTANTIATE_TEST_SUITE_P(SweepAndPoints, BandScannerWithUnit, ::testing::Values("1.7", "1.5"));

} // namespace
