/*
 * Times a full session's save to a temporary folder and its encoding alone, each on a table filled
 * by fillTable. Each benchmark builds its own store, so nothing passes between them, and
 * BENCHMARK_MAIN supplies the entry point.
 */
#include "analyzer/tools/session_file.h"
#include "analyzer/tools/spectral_density.h"
#include "platform/testing/temp_dir.h"

#include <benchmark/benchmark.h>

namespace {

// A session of a year of sweeps: every cell counted.
void fillTable(SpectralDensity& store) {
    store.InitHeader();
    store.MeasurementHeader.Acquisitions = 100000;
    for (int p = 0; p < DensityPoints; ++p)
        for (int r = 0; r < DensityRows; ++r)
            store.DensityTable.at(p, r) = (p * 7 + r * 13) % 5000;
}

// One counted sweep's save: encoding, a temporary file, fsync and rename.
void BM_SaveSession(benchmark::State& state) {
    // Declared before the store, so the folder the saves go into is removed only after the store
    // is gone.
    platform::testing::TempDir folder;
    SpectralDensity store(folder.path());
    fillTable(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.SaveSession("Bench.3Ds"));
    // The byte count per save is this fixed figure, not the size of the file written.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(455295));
}
BENCHMARK(BM_SaveSession)->Unit(benchmark::kMillisecond);

void BM_EncodeSession(benchmark::State& state) {
    // No folder here: only the in-memory encoding is timed, with no file.
    SpectralDensity store;
    fillTable(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeSession(store.MeasurementHeader, store.DensityTable));
}
BENCHMARK(BM_EncodeSession)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
