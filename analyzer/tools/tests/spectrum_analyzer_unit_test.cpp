// The spectrum analyzer with the real driver library against the simulated
// unit, which sweeps the band itself (version 1.7) with its tuned station at
// 65 dBuV.
#include "analyzer/main/driver_functions.h"
#include "analyzer/tools/tests/calibrated_driver.h"
#include "analyzer/tools/tests/spectrum_analyzer_fixture.h"
#include "unitsim/testing/sim_process.h"

#include <QTest>
#include <QTimer>

namespace {

// Starts the fixture, requires the simulated unit to be running, then points the driver at it;
// SetUp is the only place these steps happen, so each test gets a fresh unit.
class SpectrumAnalyzerWithUnit : public SpectrumAnalyzerFixture {
protected:
    void SetUp() override {
        SpectrumAnalyzerFixture::SetUp();
        ASSERT_TRUE(sim.started());
        // A copy of the driver reads the unit's calibration beside itself.
        useCalibratedDriver();
        // Maps COM2 to the simulator's device path, with CRLF line ends, so the real driver opens
        // the simulated unit.
        dir.write("serial.ini", "[devices]\r\nCOM2=" + sim.devicePath() + "\r\n");
    }

    unitsim::testing::SimProcess sim{{"--power-up-stream", "fm", "--version", "1.7"}};
};

TEST_F(SpectrumAnalyzerWithUnit, ThreeSweepsOfTheUnitAreCountedAtTheStationsLevel) {
    // Preset 1 of "virtual.dat" holds the code "985", laid out as ToolFixture::startTuned lays it
    // out.
    dir.write("qm-40.dat", "1\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
    dir.write("virtual.dat", std::string(16, ' ').append("-RADIO    -985  ").append(300, ' '));
    start(20000);
    ASSERT_TRUE(firstTuneDone());
    window = new frmSpectrumAnalizer(*panels);
    window->Form_Load();
    window->show();
    ASSERT_FLOAT_EQ(window->SpecHardwareVersion, 1.7f);

    window->butStart_Click();
    ASSERT_TRUE(window->Timer1->isActive());
    const SpectralDensity& s = spectralDensity();
    // Pausing inside the predicate stops the timer on the poll that first sees three acquisitions,
    // so a fourth sweep cannot reach the stored session.
    const bool counted = QTest::qWaitFor(
        [&] {
            if (s.MeasurementHeader.Acquisitions < 3)
                return false;
            window->butPause_Click();
            return true;
        },
        20000);
    ASSERT_TRUE(counted) << sim.log();
    EXPECT_FALSE(window->Timer1->isActive());

    DensityCounts table;
    const auto header = readSession("Sin Nombre.3Ds", table);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Acquisitions, 3);
    // Rows are the level minus 30, so 63..67 dBuV sum rows 33..37; one count per sweep within 2 dB
    // of the 65 dBuV station gives 3.
    double nearStation = 0;
    for (int level = 63; level <= 67; ++level)
        nearStation += table.at(420, level - 30);
    EXPECT_EQ(nearStation, 3) << "point 420 is 98.5 MHz";
    // Rows 0..9 are the ten lowest levels; each of the three sweeps puts point 40 in exactly one
    // of them.
    double floor = 0;
    for (int row = 0; row < 10; ++row)
        floor += table.at(40, row);
    EXPECT_EQ(floor, 3) << "89 MHz lies on the noise floor";
    Declares::QM_Terminate();
}

} // namespace
