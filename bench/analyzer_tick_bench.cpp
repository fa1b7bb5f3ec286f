// One tick of the spectrum analyzer's timer that finds a completed sweep of
// the unit, on a session whose every cell is counted: 801 reads from the
// driver's buffer, the bars of the zoom view or the redrawn probability
// view, the count and both files. The fake driver answers at once, so this
// is the program's own share of the tick's 500 ms.
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/tests/fake_driver/fake_driver.h"
#include "analyzer/tools/session_store.h"
#include "analyzer/tools/spectrum_analyzer_window.h"
#include "platform/testing/temp_dir.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

void fillTable(SpectralDensity& store) {
    store.MeasurementHeader.Acquisitions = 100000;
    for (int p = 0; p < DensityPoints; ++p)
        for (int r = 0; r < DensityRows; ++r)
            store.DensityTable.at(p, r) = 1 + (p * 7 + r * 13) % 5000;
}

void tick(benchmark::State& state, bool probabilityView) {
    platform::testing::TempDir folder;
    if (chdir(folder.path().c_str()) != 0) {
        state.SkipWithError("no working folder");
        return;
    }
    setenv("QM40_DRIVER", FAKE_DRIVER_PATH, 1);
    void* fake = dlopen(FAKE_DRIVER_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!fake) {
        state.SkipWithError(dlerror());
        return;
    }
    reinterpret_cast<decltype(&fake_setHardwareVersion)>(dlsym(fake, "fake_setHardwareVersion"))(1.7f);
    reinterpret_cast<decltype(&fake_setLevel)>(dlsym(fake, "fake_setLevel"))(55.5f);
    reinterpret_cast<decltype(&fake_setResult)>(dlsym(fake, "fake_setResult"))("QM_TramaEspectroRecibida", 1);
    {
        PanelStack panels;
        frmSpectrumAnalizer window(panels);
        window.Form_Load();
        if (probabilityView == window.zoomViewShown())
            window.butSpecMode_Click();
        SpectralDensity& store = spectralDensity();
        fillTable(store);
        store.AcquiringFlag = true;
        for (auto _ : state)
            window.Timer1_Timer();
        store.AcquiringFlag = false;
    }
    dlclose(fake);
}

void BM_TickOnTheZoomView(benchmark::State& state) {
    tick(state, false);
}
BENCHMARK(BM_TickOnTheZoomView)->Unit(benchmark::kMillisecond);

void BM_TickOnTheProbabilityView(benchmark::State& state) {
    tick(state, true);
}
BENCHMARK(BM_TickOnTheProbabilityView)->Unit(benchmark::kMillisecond);

} // namespace
