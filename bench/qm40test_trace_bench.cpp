// One trace line of the driver as the test tool takes it, on the driver's
// timing path: the driver's synchronous NotifyMessage to the dialog, which
// writes "msg.txt" and shows the text on display 137. The dialog runs the
// real driver on the simulated unit, so the log is the one set-up opens.
//
// Cases: a new text each time (a file line and a label update), the same
// text again (only counted), and a new text with the repaint that the next
// pass of the event loop (a driver wait) does for it, display 137 alone.
#include "driver/driver_state.h"
#include "driver/notify.h"
#include "driver/services.h"
#include "platform/testing/temp_dir.h"
#include "testtool/bench_dialog.h"
#include "unitsim/testing/calibration_ini.h"
#include "unitsim/testing/sim_process.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

struct ToolOnUnit {
    ToolOnUnit() : unit({"--power-up-stream", "fm"}) {
        if (!unit.started() || chdir(dir.path().c_str()) != 0)
            return;
        SetModuleDirectory(dir.path() + "/");
        dir.write("qm-40.ini", unitsim::testing::calibrationIni());
        dir.write("serial.ini", "[devices]\r\nCOM2=" + unit.devicePath() + "\r\n");
        dialog = std::make_unique<QM40testDlgClient>();
        dialog->show();
        dialog->SetupWindow();
    }
    platform::testing::TempDir dir;
    unitsim::testing::SimProcess unit;
    std::unique_ptr<QM40testDlgClient> dialog;
};

// Made at the first case and ended before the application, which its windows need.
std::unique_ptr<ToolOnUnit> theTool;

ToolOnUnit& tool() {
    if (!theTool)
        theTool = std::make_unique<ToolOnUnit>();
    return *theTool;
}

void trace(const char* text) {
    platform::SendMessage(tool().dialog->handle(), NotifyMessage, Event::Trace,
                          reinterpret_cast<platform::LPARAM>(text));
}

const char* const Frames[2] = {"RX: 01 44 8F 6E 6B 0B 31 94 6C 74 64 65 60 61 0B 83 7E 05 DE A7 3E FF  [D]",
                               "RX: 01 44 90 6E 6B 0B 31 94 6C 74 64 65 60 61 0B 83 7E 05 DE A7 3E FF  [D]"};

void NewTraceLine(benchmark::State& state) {
    if (!tool().dialog) {
        state.SkipWithError("the simulated unit did not start");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state)
        trace(Frames[++i % 2]);
}
BENCHMARK(NewTraceLine);

void RepeatedTraceLine(benchmark::State& state) {
    if (!tool().dialog) {
        state.SkipWithError("the simulated unit did not start");
        return;
    }
    trace("no data");
    for (auto _ : state)
        trace("no data");
}
BENCHMARK(RepeatedTraceLine);

void NewTraceLineAndRepaint(benchmark::State& state) {
    if (!tool().dialog) {
        state.SkipWithError("the simulated unit did not start");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        trace(Frames[++i % 2]);
        tool().dialog->control(137)->repaint();
    }
}
BENCHMARK(NewTraceLineAndRepaint);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theTool.reset();
    return 0;
}
