// The plain functions against the simulated unit, with the driver's own
// settings (no serial.ini [comm] or qm-40.ini beside the library): the time
// from QM_Init to the first fresh QM_Data values, of a retune (QM_Parar and
// QM_Normal) to the first frame of the new frequency, and of a full FM sweep
// to its last point.
//
// Each figure is split by the unit's log into the unit's share (answer
// delays, the stream period before the first frame, the sweep itself, and in
// QM_Init the wait for the next power-up frame) and the driver's share (the
// rest: stop bursts and their 150 ms of listening, paced sends, the
// collector's latency, conversion, files).
#include "bench/short_run.h"
#include "driver/plain_functions.h"
#include "platform/pump.h"
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/sim_process.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point origin, Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - origin).count();
}

// One line of the unit's log: milliseconds since its start, RX or TX, bytes.
struct LogLine {
    double ms;
    bool received;
    std::vector<std::uint8_t> bytes;
};

std::vector<LogLine> parseLog(const std::string& text) {
    std::vector<LogLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double ms = 0;
        std::string tag;
        if (!(fields >> ms >> tag) || (tag != "RX" && tag != "TX"))
            continue;
        LogLine entry{ms, tag == "RX", {}};
        unsigned b = 0;
        while (fields >> std::hex >> b)
            entry.bytes.push_back(static_cast<std::uint8_t>(b));
        lines.push_back(std::move(entry));
    }
    return lines;
}

// Times in the unit's log, from line `from` on.
struct LogWindow {
    const std::vector<LogLine>& lines;
    std::size_t from;

    // When the unit read the end byte of the first command with this letter.
    std::optional<double> commandEnd(std::uint8_t letter) const {
        int state = 0; // 0 outside, 1 after the start byte, 2 in a command of the letter
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (!lines[i].received)
                continue;
            for (std::uint8_t b : lines[i].bytes) {
                if (state == 2 && b == 0xFF)
                    return lines[i].ms;
                if (state == 1)
                    state = b == letter ? 2 : 0;
                else if (b == 0x01 && state == 0)
                    state = 1;
            }
        }
        return std::nullopt;
    }

    // The first frame the unit sent after `ms` with one of these letters.
    std::optional<double> sentAfter(double ms, std::initializer_list<std::uint8_t> letters) const {
        for (std::size_t i = from; i < lines.size(); ++i) {
            const LogLine& l = lines[i];
            if (!l.received && l.ms >= ms && l.bytes.size() > 1 &&
                std::find(letters.begin(), letters.end(), l.bytes[1]) != letters.end())
                return l.ms;
        }
        return std::nullopt;
    }

    // The last frame the unit sent before the driver's first byte.
    std::optional<double> sentBeforeFirstReceived() const {
        std::optional<double> last;
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].received)
                return last;
            last = lines[i].ms;
        }
        return std::nullopt;
    }

    // From the end of a command to the first frame of the letters after its answer.
    std::optional<double> answerAndFirstFrame(std::uint8_t command,
                                              std::initializer_list<std::uint8_t> frames) const {
        const auto end = commandEnd(command);
        if (!end)
            return std::nullopt;
        const auto answer = sentAfter(*end, {command});
        if (!answer)
            return std::nullopt;
        const auto first = sentAfter(*answer, frames);
        if (!first)
            return std::nullopt;
        return *first - *end;
    }
};

// The unit on a pty and a working folder whose serial.ini points COM2 at it.
class Rig {
public:
    Rig() : unit_({"--power-up-stream", "fm"}) {
        inFolder_ = getcwd(previous_, sizeof previous_) != nullptr && chdir(dir_.path().c_str()) == 0;
        dir_.write("serial.ini", "[devices]\r\nCOM2=" + unit_.devicePath() + "\r\n");
    }
    ~Rig() {
        QM_Terminate();
        if (inFolder_ && chdir(previous_) != 0)
            std::perror("chdir");
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    bool ready() const { return inFolder_ && unit_.started(); }
    std::vector<LogLine> log() const { return parseLog(unit_.log()); }

private:
    platform::testing::TempDir dir_;
    unitsim::testing::SimProcess unit_;
    char previous_[4096]{};
    bool inFolder_ = false;
};

using Values = std::array<float, 16>;

Values data() {
    Values o{};
    QM_Data(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10], &o[11], &o[12],
            &o[13], &o[14], &o[15]);
    return o;
}

template <class Condition> void pumpUntil(Condition condition) {
    while (!condition())
        platform::PumpDelay(1);
}

void report(benchmark::State& state, double unitMs, double driverMs, int samples) {
    state.counters["unit_ms"] = unitMs / samples;
    state.counters["driver_ms"] = driverMs / samples;
}

void InitToFirstData(benchmark::State& state) {
    Rig rig;
    if (!rig.ready()) {
        state.SkipWithError("unitsim did not start");
        return;
    }
    const Clock::time_point origin = Clock::now();
    struct Sample {
        double start, total, normalReturned;
        std::optional<double> frameRead, answer, nToFirstFrame;
    };
    std::vector<Sample> samples;
    for (auto _ : state) {
        const std::size_t from = rig.log().size();
        const Clock::time_point t0 = Clock::now();
        QM_Init();
        QM_Normal(981, 0, 0, 0, 0);
        const Clock::time_point tuned = Clock::now();
        pumpUntil([] { return data()[0] > 0; });
        const Clock::time_point t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        // Left measuring: the next QM_Init finds the stream running. A pause
        // of varying length keeps it from always opening just after a frame.
        QM_Terminate();
        platform::PumpDelay(static_cast<std::uint32_t>(samples.size() * 17 % 50));
        const std::vector<LogLine> lines = rig.log();
        const LogWindow w{lines, from};
        const auto end = w.commandEnd('N');
        samples.push_back({msSince(origin, t0), msSince(origin, t1) - msSince(origin, t0),
                           msSince(origin, tuned), w.sentBeforeFirstReceived(),
                           end ? w.sentAfter(*end, {'N'}) : std::nullopt, w.answerAndFirstFrame('N', {'D'})});
    }
    // The log counts from the unit's start: its origin on this clock is at
    // most the smallest gap from an answer to the return of QM_Normal.
    double offset = std::numeric_limits<double>::max();
    for (const Sample& s : samples)
        if (s.answer)
            offset = std::min(offset, s.normalReturned - *s.answer);
    double unitMs = 0, driverMs = 0;
    int counted = 0;
    for (const Sample& s : samples) {
        if (!s.frameRead || !s.nToFirstFrame)
            continue;
        const double powerUpWait = std::max(0.0, *s.frameRead + offset - s.start);
        const double unit = powerUpWait + *s.nToFirstFrame;
        unitMs += unit;
        driverMs += s.total - unit;
        ++counted;
    }
    if (counted > 0)
        report(state, unitMs, driverMs, counted);
}

void RetuneToFirstFrame(benchmark::State& state) {
    Rig rig;
    if (!rig.ready() || QM_Init() != 0) {
        state.SkipWithError("no unit");
        return;
    }
    double unitMs = 0, driverMs = 0;
    int counted = 0;
    bool upper = false;
    for (auto _ : state) {
        upper = !upper;
        const std::size_t from = rig.log().size();
        const Clock::time_point t0 = Clock::now();
        QM_Parar();
        QM_Normal(upper ? 1015 : 981, 0, 0, 0, 0);
        const Values before = data();
        pumpUntil([&] { return data() != before; });
        const double total = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        state.SetIterationTime(total / 1000.0);
        const std::vector<LogLine> lines = rig.log();
        if (const auto unit = LogWindow{lines, from}.answerAndFirstFrame('N', {'D'})) {
            unitMs += *unit;
            driverMs += total - *unit;
            ++counted;
        }
    }
    if (counted > 0)
        report(state, unitMs, driverMs, counted);
    QM_Parar();
}

void FullFmSweep(benchmark::State& state) {
    Rig rig;
    if (!rig.ready() || QM_Init() != 0) {
        state.SkipWithError("no unit");
        return;
    }
    QM_Parar();
    double unitMs = 0, driverMs = 0;
    int counted = 0;
    for (auto _ : state) {
        QM_TramaEspectroRecibida();
        const std::size_t from = rig.log().size();
        const Clock::time_point t0 = Clock::now();
        QM_StartEspectro(875, 1085, 25);
        pumpUntil([] { return QM_TramaEspectroRecibida() != 0; });
        const double total = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        state.SetIterationTime(total / 1000.0);
        QM_Parar();
        const std::vector<LogLine> lines = rig.log();
        if (const auto unit = LogWindow{lines, from}.answerAndFirstFrame('A', {'>', '<'})) {
            unitMs += *unit;
            driverMs += total - *unit;
            ++counted;
        }
    }
    if (counted > 0)
        report(state, unitMs, driverMs, counted);
}

} // namespace

BENCHMARK(InitToFirstData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));
BENCHMARK(RetuneToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(20));
BENCHMARK(FullFmSweep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

// The driver's timers and waits run on a Qt event loop.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
