// Run by hand: the four panels of the main screen refreshing on their own
// timers, in demo mode and against the simulated unit through the real
// driver. Prints the process's CPU time per second, the time of one tuning
// panel tick (its handler and the painting it causes) and the tick rates of
// Form_B.Timer2 (aimed at 33 a second), Form1.Timer4 (10) and Form_B.Timer3.
// The driver mode is the unit's with the panels' refresh timers stopped:
// what the driver's collector costs the process without any panel work.
//   main_panels_bench [SECONDS [demo|unit|driver]]   (60 seconds; each mode
//                                                    in a process of its own)
// Run it on a display (xvfb-run) or with QT_QPA_PLATFORM=offscreen.
#include "analyzer/main/demo_mode_dialog.h"
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/splash_window.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "bench/short_run.h"
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/sim_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The process's CPU time in seconds: in its own code and libraries, and in
// the kernel on its behalf. The driver's 1 ms collector timer costs mostly
// kernel time (a poll and a wake-up each), whose price rises with the load
// of the machine; the panels' drawing is user time.
struct CpuSeconds {
    double user = 0;
    double system = 0;
};

CpuSeconds processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](timeval t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(u.ru_utime), seconds(u.ru_stime)};
}

void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

enum class Mode { Demo, Unit, Driver };

int run(int seconds, Mode mode) {
    const bool demo = mode == Mode::Demo;
    platform::testing::TempDir dir;
    if (chdir(dir.path().c_str()) != 0)
        return 1;
    writeFile("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n");
    std::string presets(300, ' ');
    presets.replace(16 * 5, 16, " RADIO UNO 981  ");
    writeFile("virtual.dat", presets);
    std::optional<unitsim::testing::SimProcess> unit;
    if (demo) {
        writeFile("serial.ini", "[devices]\r\nCOM2=" + dir.path() + "/no-unit\r\n");
    } else {
        unit.emplace(std::vector<std::string>{"--power-up-stream", "fm"});
        if (!unit->started()) {
            std::fprintf(stderr, "the simulated unit did not start\n");
            return 1;
        }
        writeFile("serial.ini", "[devices]\r\nCOM2=" + unit->devicePath() + "\r\n");
    }
    setenv("QM40_DRIVER", REAL_DRIVER_PATH, 1);

    PanelStack panels;
    QPointer<Form_WaitLoad> splash = new Form_WaitLoad(panels);
    // Demo mode is chosen in the dialog that says the unit is not present.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<FormModoDemo*>(QApplication::activeModalWidget()))
            dialog->Command1->click();
    });
    answer.start(50);
    splash->Form_Load();
    splash->show();
    QElapsedTimer started;
    started.start();
    Form_B& tuning = panels.formB();
    while (tuning.FirstTuneDone != 1 && started.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    answer.stop();
    if (tuning.FirstTuneDone != 1) {
        std::fprintf(stderr, "the first tune did not happen\n");
        return 1;
    }
    // The splash asked to be deleted inside the start-up; the program's own
    // loop deletes it, this one has to be told.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (splash) {
        std::fprintf(stderr, "the splash was not deleted\n");
        return 1;
    }
    // Let the start-up settle before measuring (not in the short run).
    QEventLoop settle;
    QTimer::singleShot(benchShortRun() ? 0 : 1000, &settle, &QEventLoop::quit);
    settle.exec();

    std::vector<double> tickMs;
    tickMs.reserve(static_cast<std::size_t>(seconds) * 40);
    QObject::disconnect(tuning.Timer2, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(tuning.Timer2, &QTimer::timeout, [&] {
        const auto t0 = std::chrono::steady_clock::now();
        tuning.Timer2_Timer();
        // The painting this tick asked for, now rather than in the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        tickMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    });
    int timer3Ticks = 0;
    int timer4Ticks = 0;
    QObject::connect(tuning.Timer3, &QTimer::timeout, [&] { ++timer3Ticks; });
    QObject::connect(panels.form1().Timer4, &QTimer::timeout, [&] { ++timer4Ticks; });
    if (mode == Mode::Driver)
        for (QTimer* t : {tuning.Timer2, tuning.Timer3, panels.form1().Timer1, panels.form1().Timer4})
            t->stop();

    const CpuSeconds cpu0 = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop measuring;
    QTimer::singleShot(seconds * 1000, &measuring, &QEventLoop::quit);
    measuring.exec();
    const double elapsed = static_cast<double>(wall.elapsed()) / 1000;
    const CpuSeconds cpu1 = processCpuSeconds();
    const double user = cpu1.user - cpu0.user;
    const double system = cpu1.system - cpu0.system;
    const double cpu = user + system;

    double sum = 0;
    for (const double t : tickMs)
        sum += t;
    const char* const title[] = {"demo mode", "simulated unit through the real driver",
                                 "simulated unit through the real driver, the panels' timers stopped"};
    std::printf("%s, %.1f s on %s:\n", title[static_cast<int>(mode)], elapsed,
                QApplication::platformName().toUtf8().constData());
    std::printf("  CPU               %.1f ms per second (%.1f %% of a core; user %.1f %%, system %.1f %%)\n",
                1000 * cpu / elapsed, 100 * cpu / elapsed, 100 * user / elapsed, 100 * system / elapsed);
    std::printf("  Timer2 ticks      %.1f /s (aimed at 33.3)\n",
                static_cast<double>(tickMs.size()) / elapsed);
    std::printf("  Timer4 ticks      %.1f /s (aimed at 10)\n", timer4Ticks / elapsed);
    std::printf("  Timer3 ticks      %.1f /s (aimed at 3.3)\n", timer3Ticks / elapsed);
    std::printf("  Timer2 tick time  mean %.3f ms, median %.3f, 99th percentile %.3f, max %.3f\n",
                tickMs.empty() ? 0 : sum / static_cast<double>(tickMs.size()), percentile(tickMs, 0.5),
                percentile(tickMs, 0.99), percentile(tickMs, 1.0));
    std::fflush(stdout);
    Declares::QM_Parar();
    Declares::QM_Terminate();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    if (argc > 2) {
        QApplication app(argc, argv);
        const std::string mode = argv[2];
        return run(seconds, mode == "demo" ? Mode::Demo : mode == "driver" ? Mode::Driver : Mode::Unit);
    }
    // The driver keeps its state once per process: each mode gets its own.
    int failed = 0;
    for (const char* mode : {"demo", "unit", "driver"}) {
        const std::string command = std::string(argv[0]) + " " + std::to_string(seconds) + " " + mode;
        failed |= std::system(command.c_str());
    }
    return failed != 0;
}
