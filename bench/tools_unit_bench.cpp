// Run by hand: the modulation-bandwidth graph and the zoom spectrum run in
// the started program, through the built driver against the simulated unit:
// one rebuild of the curve from the held values of a run, one tick of the
// point-by-point acquisition (six QM_Super on a 1.5 unit), and a whole
// 33-point zoom run ("±  800Khz  (50)") on a 1.7 and on a 1.5 unit.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/splash_window.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/tools/modulation_bandwidth.h"
#include "analyzer/tools/modulation_bandwidth_window.h"
#include "analyzer/tools/stored_spectrum_window.h"
#include "analyzer/tools/tool_registry.h"
#include "analyzer/tools/zoom_run_dialog.h"
#include "bench/short_run.h"
#include "platform/gui/picture_box.h"
#include "platform/pump.h"
#include "platform/testing/pump_until.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/calibration_ini.h"
#include "unitsim/testing/sim_process.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// A copy of the driver beside the unit's calibration, which it reads from
// its own folder, for the whole process: the process loads it once.
const std::string& driverCopy() {
    static const platform::testing::TempDir folder;
    static const std::string path = [] {
        std::filesystem::copy_file(REAL_DRIVER_PATH, folder.file("libqm-40.so"));
        folder.write("qm-40.ini", unitsim::testing::calibrationIni());
        return folder.file("libqm-40.so");
    }();
    return path;
}

// The program started on the station at 98.5 MHz in a folder of its own.
class Program {
public:
    explicit Program(const std::string& version) : sim_({"--power-up-stream", "fm", "--version", version}) {
        if (!sim_.started() || getcwd(previousDir_, sizeof previousDir_) == nullptr ||
            chdir(dir_.path().c_str()) != 0) {
            error_ = "the unit did not start";
            return;
        }
        dir_.write("serial.ini", "[devices]\r\nCOM2=" + sim_.devicePath() + "\r\n");
        dir_.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
        dir_.write("Qm-res.dat", "0\r\n0\r\n0\r\n");
        std::string presets(300, ' ');
        presets.replace(16 * 5 + 1, 15, "RADIO UNO 985  ");
        dir_.write("virtual.dat", presets);
        setenv("QM40_DRIVER", driverCopy().c_str(), 1);
        Module1 = Module1State{};
        platform::clearQuitRequest();
        registerTools();
        panels_ = std::make_unique<PanelStack>();
        splash_ = new Form_WaitLoad(*panels_);
        splash_->Form_Load();
        splash_->show();
        // As a user finds it: tuned, and the main screen reading the unit.
        if (!platform::testing::pumpUntil(
                [this] { return panels_->formB().FirstTuneDone == 1 || platform::quitRequested(); }, 20000) ||
            platform::quitRequested())
            error_ = "the program did not tune the unit";
        else if (!platform::testing::pumpUntil([] { return fieldIntensity() > 50; }, 5000))
            error_ = "the program read no field intensity";
        else
            ready_ = true;
    }

    ~Program() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<ToolWindow*>(w))
                delete w;
        if (panels_)
            Declares::QM_Terminate();
        delete splash_.data();
        panels_.reset();
        if (previousDir_[0] != 0 && chdir(previousDir_) != 0)
            std::perror("chdir");
    }

    static float fieldIntensity() {
        Declares::DataOutputs outputs{};
        Declares::QM_Data(outputs);
        return outputs[Declares::OutputField];
    }

    bool ready() const { return ready_; }
    const char* error() const { return error_; }
    PanelStack& panels() { return *panels_; }
    const platform::testing::TempDir& dir() const { return dir_; }

private:
    unitsim::testing::SimProcess sim_;
    platform::testing::TempDir dir_;
    platform::testing::ScriptedPrompts prompts_;
    std::unique_ptr<PanelStack> panels_;
    QPointer<Form_WaitLoad> splash_;
    char previousDir_[4096] = {};
    bool ready_ = false;
    const char* error_ = "";
};

// The modulation-bandwidth window opened from the tool panel and run until
// it has processed `ticks` ticks; left running. None, and the benchmark
// skipped, when it does not get there.
FormD1a* runningBandwidth(benchmark::State& state, Program& program, int ticks) {
    if (!program.ready()) {
        state.SkipWithError(program.error());
        return nullptr;
    }
    program.panels().formD().Image1_MouseUp();
    FormD1a* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<FormD1a*>(w))
            window = found;
    if (window)
        window->Command3D1_Click();
    if (!window || !platform::testing::pumpUntil([&] { return window->SampleCount >= ticks; }, 20000)) {
        state.SkipWithError("the modulation-bandwidth run did not tick");
        return nullptr;
    }
    return window;
}

void BM_RebuildCurve(benchmark::State& state) {
    Program program("1.7");
    // The held values of 20 ticks; of one in the short run.
    FormD1a* window = runningBandwidth(state, program, benchShortRun() ? 1 : 20);
    if (!window)
        return;
    window->Command3D1_Click(); // Stop: the held values stay
    // The window's own drawing, on its picture, from the run's held values.
    ModulationGraph graph(*window->Picture1);
    for (auto _ : state)
        graph.RebuildCurve(window->HeldModulation);
    state.counters["held25kHz"] = window->HeldModulation[1];
    state.counters["held150kHz"] = window->HeldModulation[6];
}
BENCHMARK(BM_RebuildCurve)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(200));

// The zoom run's span: 33 points, or in the short run the least, 17 ("±  200Khz  (25)").
struct ZoomSpan {
    int entry;
    int points;
    const char* fileStart; // the point count and step of "NNNN.spc"
};

ZoomSpan zoomSpan() {
    return benchShortRun() ? ZoomSpan{0, 17, "17\r\n25\r\n"} : ZoomSpan{5, 33, "33\r\n50\r\n"};
}

void BM_ZoomRun33Points(benchmark::State& state, const std::string& version) {
    const ZoomSpan span = zoomSpan();
    Program program(version);
    if (!program.ready()) {
        state.SkipWithError(program.error());
        return;
    }
    for (auto _ : state) {
        Form_D1& view = Form_D1::load(program.panels());
        view.Command3D1_Click();
        Form_NewSpectro& dialog = Form_NewSpectro::load(program.panels());
        dialog.Combo1->setCurrentIndex(span.entry);
        dialog.Command3D1_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (view.Command3D2->text() != "Ok" || !program.dir().read("0985.spc").starts_with(span.fileStart)) {
            state.SkipWithError("the zoom run did not store its points");
            return;
        }
    }
    state.counters["s_per_point"] = benchmark::Counter(
        span.points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_ZoomRun33Points, unit_1_7, std::string("1.7"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(benchIterations(5));
BENCHMARK_CAPTURE(BM_ZoomRun33Points, unit_1_5, std::string("1.5"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(benchIterations(5));

// One tick of the point-by-point path: the six levels, the table, the
// max-hold; a redraw only when a held value rises.
void BM_PointByPointTick(benchmark::State& state) {
    Program program("1.5");
    FormD1a* window = runningBandwidth(state, program, 3);
    if (!window)
        return;
    // Ticks of the window's own timer that fall inside a measured tick return
    // at once, as they do in use.
    const std::int32_t before = window->SampleCount;
    for (auto _ : state)
        window->Timer1_Timer();
    if (window->SampleCount - before != static_cast<std::int32_t>(state.iterations()))
        state.SkipWithError("a tick was skipped");
    window->Command3D1_Click();
}
BENCHMARK(BM_PointByPointTick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchIterations(20));

} // namespace
