// The spectrum analyzer's sessions: a counted sweep's save, the session's
// encoding and the probability view of a fully counted table.
#include "analyzer/tools/probability_view.h"
#include "analyzer/tools/session_file.h"
#include "analyzer/tools/session_store.h"
#include "platform/gui/picture_box.h"
#include "platform/testing/temp_dir.h"

#include <benchmark/benchmark.h>

namespace {

// A long session: every cell counted at least once.
void fillTable(SpectralDensity& store) {
    store.InitHeader();
    store.MeasurementHeader.Acquisitions = 100000;
    for (int p = 0; p < DensityPoints; ++p)
        for (int r = 0; r < DensityRows; ++r)
            store.DensityTable.at(p, r) = 1 + (p * 7 + r * 13) % 5000;
}

// One counted sweep's save: encoding, a temporary file, fsync and rename.
void BM_SaveSession(benchmark::State& state) {
    platform::testing::TempDir folder;
    SpectralDensity store(folder.path());
    fillTable(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.SaveSession("Bench.3Ds"));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(455295));
}
BENCHMARK(BM_SaveSession)->Unit(benchmark::kMillisecond);

void BM_EncodeSession(benchmark::State& state) {
    SpectralDensity store;
    fillTable(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeSession(store.MeasurementHeader, store.DensityTable));
}
BENCHMARK(BM_EncodeSession)->Unit(benchmark::kMicrosecond);

// The probability view of a table whose every shown cell is drawn.
void BM_ShowSpectrum_3D(benchmark::State& state) {
    SpectralDensity store;
    fillTable(store);
    store.BuildPalette();
    store.MeasurementHeader.Acquisitions = 5000;
    platform::gui::PictureBox picture(nullptr, "Picture3d");
    picture.setUnitsPerPixel(1);
    picture.resize(1648, 377);
    for (auto _ : state)
        ShowSpectrum_3D(picture, store);
}
BENCHMARK(BM_ShowSpectrum_3D)->Unit(benchmark::kMillisecond);

} // namespace
