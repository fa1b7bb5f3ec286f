// The driver's conversion of one measurement packet, FM on hardware 1.7 and AM.
#include "driver/measurement_conversion.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace {

// A packet with every quantity in its usual range, so each branch does its
// full work (phase above 25 % modulation, RDS present, mid-range field).
RawPacket typicalPacket() {
    return {150, 128, 130, 120, 48, 0x94, 0x72, 64, 40, 42, 60, 62, 3, 140, 90, 20, 0xDE, 0xB0, 40};
}

CalibrationTables rampTables() {
    CalibrationTables tables;
    for (std::size_t i = 0; i < 256; ++i) {
        const float v = static_cast<float>(i) * 0.5f;
        tables.Campo[i] = v;
        tables.Campo17[i] = v;
        tables.CampoAM[i] = v;
        tables.Distorsion[i] = v / 100.0f;
        tables.DistorsionAM[i] = v / 100.0f;
    }
    return tables;
}

void convertOnce(benchmark::State& state, std::int32_t tunerMode, float hardwareVersion) {
    const CalibrationTables tables = rampTables();
    RawPacket packet = typicalPacket();
    MeasurementVector vector{};
    DeviationHistory history;
    std::uint32_t amHoldUntil = 0;
    std::uint32_t tick = 100000;
    for (auto _ : state) {
        // Vary the deviation code so the AM history keeps moving.
        packet[13] = static_cast<std::uint8_t>(100 + (tick & 31));
        convertMeasurement(packet, vector,
                           {tunerMode, hardwareVersion, tick++, amHoldUntil, history, tables, nullptr});
        benchmark::DoNotOptimize(vector);
    }
}

void BM_ConvertFmHardware17(benchmark::State& state) {
    convertOnce(state, 0, 1.7f);
}
BENCHMARK(BM_ConvertFmHardware17);

// A full history: every code shifts the hundred stored ones down a place.
void BM_ConvertAm(benchmark::State& state) {
    convertOnce(state, 1, 1.7f);
}
BENCHMARK(BM_ConvertAm);

} // namespace

BENCHMARK_MAIN();
