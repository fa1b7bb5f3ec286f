// Run by hand: one band-scanner run through the built driver against the
// simulated unit: a sweep run (hardware 1.7) and an Odd point run (1.5).
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/tools/band_scanner_window.h"
#include "bench/short_run.h"
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/calibration_ini.h"
#include "unitsim/testing/sim_process.h"

#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

// One working folder for the process: the driver is bound once, from a copy
// that reads serial.ini and qm-40.ini beside it.
platform::testing::TempDir* folder() {
    // Static, so both benchmarks share one folder and the driver copy is made only once.
    static platform::testing::TempDir dir;
    // Runs once, on the first call. If the chdir fails, every later call also gets nullptr and
    // each benchmark skips.
    static const bool ready = [] {
        const std::string driver = dir.file("libqm-40.so");
        std::filesystem::copy_file(QM40_DRIVER_PATH, driver);
        setenv("QM40_DRIVER", driver.c_str(), 1);
        dir.write("qm-40.ini", unitsim::testing::calibrationIni());
        dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n");
        return chdir(dir.path().c_str()) == 0;
    }();
    return ready ? &dir : nullptr;
}

void scanRun(benchmark::State& state, const char* version) {
    platform::testing::TempDir* dir = folder();
    if (!dir) {
        state.SkipWithError("no working folder");
        return;
    }
    // Each benchmark starts its own simulated unit, streaming FM from power-up, with the hardware
    // version under test.
    unitsim::testing::SimProcess sim({"--power-up-stream", "fm", "--version", version});
    if (!sim.started()) {
        state.SkipWithError("the simulated unit did not start");
        return;
    }
    // Rewritten on every run because each simulated unit has its own device path. It is written
    // before QM_Init.
    dir->write("serial.ini", "[comm]\r\nstopBytes=10\r\n[devices]\r\nCOM2=" + sim.devicePath() + "\r\n");
    // Clears program state left by the previous benchmark before the driver is initialised again.
    Module1 = Module1State{};
    Declares::QM_Init();
    {
        PanelStack panels;
        // The scanner is deleted inside this block, so it goes before the panel stack and before
        // QM_Terminate.
        auto* scanner = new Form_BandSCanner(panels);
        scanner->Form_Load();
        for (auto _ : state) {
            // Each iteration starts one run. The close button's caption turning to "Ok" is taken
            // as the run's end. A run that times out after 120 s is marked as an error, but the
            // loop goes on.
            scanner->Command3D1->click();
            if (!QTest::qWaitFor([&] { return scanner->CommandClose->text() == "Ok"; }, 120000))
                state.SkipWithError("the run did not end");
        }
        delete scanner;
    }
    Declares::QM_Terminate();
}

void BM_SweepRun(benchmark::State& state) {
    scanRun(state, "1.7");
}
void BM_OddPointRun(benchmark::State& state) {
    scanRun(state, "1.5");
}

// Real time is reported because a run spends most of its time waiting in qWaitFor rather than
// using CPU.
BENCHMARK(BM_SweepRun)->Iterations(benchIterations(3))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OddPointRun)->Iterations(benchIterations(3))->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
