// The frequency-response capture with the real driver library against the
// simulated unit: arming, then disarming, which reads the unit's points.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/response_chart_window.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/tool_panel.h"
#include "platform/gui/chart_control.h"
#include "platform/gui/picture_button.h"
#include "unitsim/testing/sim_process.h"

#include <gtest/gtest.h>

namespace {

// Drives the tools panel's capture button twice against a simulated unit reached through the real
// driver library. The first press arms the capture. The second disarms it, which makes the
// station's result file hold the unit's points and fills the response chart with three of them.
// SetUp starts the simulator, writes the run folder for its device, seeds Qm-res.dat with three
// zero lines and points QM40_DRIVER at the real library before the test calls start(). TearDown
// terminates the driver before the base fixture tears down.
class ResponseWithUnit : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        ASSERT_TRUE(sim.started());
        // Points the run folder at the simulator's device path, so the real driver talks to the
        // simulated unit.
        writeUnitFolder(dir, sim.devicePath());
        dir.write("Qm-res.dat", "0\r\n0\r\n0\r\n");
        setenv("QM40_DRIVER", REAL_DRIVER_PATH, 1);
    }
    void TearDown() override {
        Declares::QM_Terminate();
        StartupFixture::TearDown();
    }

    // The simulator takes these as its command-line arguments and runs for the fixture's lifetime.
    unitsim::testing::SimProcess sim{{"--power-up-stream", "fm", "--version", "1.6"}};
};

TEST_F(ResponseWithUnit, ADisarmReadsTheUnitsEightPoints) {
    start(20000);
    ASSERT_TRUE(firstTuneDone());
    Form_D& tools = panels->formD();

    tools.Image5_MouseUp();
    // The first press arms the capture: the button shows its armed picture and the pilot reference
    // is marked captured.
    ASSERT_EQ(tools.Image5->picture(), "OffA");
    EXPECT_EQ(settings::readPilotReference().captured, "1");

    tools.Image5_MouseUp();
    EXPECT_EQ(tools.Image5->picture(), "OffN");
    EXPECT_EQ(Module1.station().CaptureState, "no");
    // The result file holds sixteen lines, and its last eight are the unit's frequencies in hertz;
    // the simulator's log is printed if the count is off.
    const std::vector<std::string> lines = settings::splitLines(dir.read("0981.res"));
    ASSERT_EQ(lines.size(), 16u) << sim.log();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()),
              (std::vector<std::string>{"50", "100", "400", "1000", "3000", "7500", "10000", "15000"}));
    const platform::gui::ChartControl& chart = *panels->formDd3().Graph1;
    // Only three of the eight points reach the chart, labelled in kilohertz from 1 kHz up, and
    // their values are checked to within half a unit.
    ASSERT_EQ(chart.rowCount(), 3);
    const char* const labels[] = {"400", "1K", "15K"};
    const double values[] = {15, 15, 13.5};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(chart.rowLabel(r), labels[r - 1]);
        EXPECT_NEAR(chart.value(r, 1), values[r - 1], 0.5) << labels[r - 1];
    }
    // Disarming through the button leaves Qm-res.dat as it was seeded.
    EXPECT_EQ(dir.read("Qm-res.dat"), "0\r\n0\r\n0\r\n");
}

} // namespace
