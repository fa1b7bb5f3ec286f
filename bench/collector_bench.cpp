// The collector under a full line. A thread writes 'D' frames into a pty
// pair, back to back or paced at a set rate, while the collector files them
// in the main thread's event loop (its 1 ms timer, parked while the line is
// quiet and woken by input); then the simulated unit streams at its
// shortest periods. Prints the frames filed per second and lost, the
// latency from a frame written on the pty to its values in the measurement
// vector, the CPU time of the driver's thread while streaming and idle, and
// the cost of one processPacket and of one collector step.
//   collector_bench [SECONDS]   each streaming run lasts SECONDS (3); a pty
//                               run writes at most 64009 frames; each idle
//                               run lasts 2 s, or SECONDS when shorter
#include "driver/collector.h"
#include "driver/qm40.h"
#include "driver/serial_port.h"
#include "driver/services.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/sio.h"
#include "platform/testing/pty_pair.h"
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/sim_process.h"

#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Nanos = std::int64_t;

Nanos now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// CPU time of the calling thread (the driver's), in seconds.
double threadCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Real ticks; the local time stays at 10:15, away from the hourly writes, so
// the hour's sample count counts every frame filed.
class QuarterPastTen final : public platform::Clock {
public:
    explicit QuarterPastTen(platform::Clock& ticks) : ticks_(ticks) {}
    std::uint32_t tickMs() override { return ticks_.tickMs(); }
    platform::LocalTime localNow() override { return {2024, 3, 5, 10, 15, 0, 0}; }

private:
    platform::Clock& ticks_;
};

constexpr int FrameBytes = 22;
// 115200 baud, ten bits a byte.
constexpr double LineFramesPerSecond = 11520.0 / FrameBytes;

// A frame carries its sequence number in two bytes that the conversion
// passes straight through: b4 (v[4] = b4 / 32) and b7 (v[7] = b7 * 10 / 128).
// Each takes 2..254, never a start or end byte.
constexpr int SeqBase = 253;
constexpr int MaxSeq = SeqBase * SeqBase;

std::array<std::uint8_t, FrameBytes> dataFrame(int seq) {
    std::array<std::uint8_t, FrameBytes> f{0x01, 'D', 150, 128, 130, 120, 0,  0x94, 0x72, 0,  40,
                                           42,   60,  62,  3,   140, 90,  20, 0xDE, 0xB0, 40, 0xFF};
    f[2 + 4] = static_cast<std::uint8_t>(2 + seq / SeqBase);
    f[2 + 7] = static_cast<std::uint8_t>(2 + seq % SeqBase);
    return f;
}

// The sequence number of the frame the measurement vector shows; -1 before any.
int seqInVector() {
    const auto& v = driverState().measurementVector;
    const long b4 = std::lround(v[SlotPower] * 32.0f);
    const long b7 = std::lround(v[SlotPilotLevel] * 12.8f);
    if (b4 < 2 || b7 < 2)
        return -1;
    return static_cast<int>((b4 - 2) * SeqBase + (b7 - 2));
}

double filedFrames() {
    return driverState().hourStatistics[HourSamples];
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// Writes frames into the pty master from its own thread: at `rate` frames a
// second, or back to back (rate 0) as fast as the pty takes them. Each
// frame's time is taken once the pty has taken its last byte.
class FrameWriter {
public:
    FrameWriter(int fd, double rate, std::vector<std::atomic<Nanos>>& writtenAt)
        : fd_(fd), rate_(rate), writtenAt_(writtenAt), thread_([this] { run(); }) {}
    ~FrameWriter() {
        stop_ = true;
        thread_.join();
    }

    // It ends after the frame it is writing: keep the collector reading until finished().
    void requestStop() { stop_ = true; }
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    int written() const { return written_.load(std::memory_order_acquire); }

private:
    void run() {
        const Nanos start = now();
        for (int seq = 0; seq < MaxSeq && !stop_; ++seq) {
            if (rate_ > 0) {
                const Nanos due = start + static_cast<Nanos>(static_cast<double>(seq) * 1e9 / rate_);
                const timespec at{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
            }
            // A frame once begun is finished: a cut one would hold the collector inside it.
            const auto frame = dataFrame(seq);
            std::size_t done = 0;
            while (done < frame.size()) {
                const ssize_t n = ::write(fd_, frame.data() + done, frame.size() - done);
                if (n > 0) {
                    done += static_cast<std::size_t>(n);
                } else {
                    pollfd p{fd_, POLLOUT, 0};
                    poll(&p, 1, 10);
                }
            }
            writtenAt_[static_cast<std::size_t>(seq)].store(now(), std::memory_order_release);
            written_.store(seq + 1, std::memory_order_release);
        }
        finished_.store(true, std::memory_order_release);
    }

    int fd_;
    double rate_;
    std::vector<std::atomic<Nanos>>& writtenAt_;
    std::atomic<bool> stop_{false};
    std::atomic<int> written_{0};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// Sees each new frame in the measurement vector after every pass of the
// event loop, and keeps its latency from the pty.
class VectorWatch {
public:
    explicit VectorWatch(std::vector<std::atomic<Nanos>>& writtenAt) : writtenAt_(writtenAt) {}

    void look() {
        const int seq = seqInVector();
        if (seq < 0 || seq == last_)
            return;
        last_ = seq;
        auto& at = writtenAt_[static_cast<std::size_t>(seq)];
        // The writer stamps a frame right after its write returns: wait for the stamp.
        Nanos written;
        while ((written = at.load(std::memory_order_acquire)) == 0)
            std::this_thread::yield();
        latencyUs.push_back(static_cast<double>(now() - written) / 1000.0);
    }

    std::vector<double> latencyUs;

private:
    std::vector<std::atomic<Nanos>>& writtenAt_;
    int last_ = -1;
};

// Runs the event loop (the collector) for `ms`, looking after each pass. A
// timer ends the last wait: on a quiet line the collector is parked and no
// event would come.
template <class Look> void loopFor(double ms, Look look) {
    const Nanos end = now() + static_cast<Nanos>(ms * 1e6);
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    for (Nanos left = end - now(); left > 0; left = end - now()) {
        if (!wake.isActive())
            wake.start(static_cast<int>(left / 1000000) + 1);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        look();
    }
}

void ptyRun(platform::testing::PtyPair& pty, int port, double rate, double seconds) {
    driverState().measurementVector.fill(0.0f);
    std::vector<std::atomic<Nanos>> writtenAt(MaxSeq);
    VectorWatch watch(writtenAt);
    const double filedBefore = filedFrames();
    const double cpuBefore = threadCpuSeconds();
    const Nanos start = now();
    FrameWriter writer(pty.master(), rate, writtenAt);
    int backlog = 0;
    loopFor(seconds * 1000, [&] {
        watch.look();
        backlog = std::max(backlog, writer.written() - static_cast<int>(filedFrames() - filedBefore));
    });
    const double elapsed = static_cast<double>(now() - start) / 1e9;
    const double cpu = threadCpuSeconds() - cpuBefore;
    const double filed = filedFrames() - filedBefore;
    const int queued = SioRxQue(port) / FrameBytes;
    const int writtenInTime = writer.written();
    // Then the collector files what is still on its way.
    writer.requestStop();
    while (!writer.finished())
        loopFor(1, [&] { watch.look(); });
    const Nanos drainEnd = now() + 5'000'000'000;
    while (SioRxQue(port) >= 6 && now() < drainEnd)
        loopFor(10, [&] { watch.look(); });
    loopFor(20, [&] { watch.look(); });
    const double lost = writer.written() - (filedFrames() - filedBefore);

    char offered[32];
    if (rate > 0)
        std::snprintf(offered, sizeof offered, "%7.0f", rate);
    else
        std::snprintf(offered, sizeof offered, "%7s", "full");
    std::printf("%s %8.0f %8.0f %8d %8d %6.0f %9.0f %9.0f %9.0f %7.1f%%\n", offered, writtenInTime / elapsed,
                filed / elapsed, backlog, queued, lost, percentile(watch.latencyUs, 0.5),
                percentile(watch.latencyUs, 0.99), percentile(watch.latencyUs, 1.0), 100.0 * cpu / elapsed);
}

// False when the runs could not start.
bool ptyRuns(const platform::testing::TempDir& dir, double seconds) {
    platform::testing::PtyPair pty;
    if (!pty.ok()) {
        std::printf("no pty pair\n");
        return false;
    }
    dir.write("serial.ini", "[devices]\r\nCOM2=" + pty.slavePath() + "\r\n");
    driverState() = DriverState{};
    QM40 driver(nullptr);
    if (!driver.port->openPort()) {
        std::printf("cannot open %s\n", pty.slavePath().c_str());
        return false;
    }
    driver.port->linkState = LinkDirect;
    const int port = driver.port->port;

    std::printf("\nFrames written into a pty pair by a thread (line limit at 115200 baud: %.0f frames/s)\n",
                LineFramesPerSecond);
    std::printf("%7s %8s %8s %8s %8s %6s %9s %9s %9s %8s\n", "offered", "written", "filed", "behind",
                "queued", "lost", "lat p50", "lat p99", "lat max", "cpu");
    std::printf("%7s %8s %8s %8s %8s %6s %9s %9s %9s %8s\n", "fr/s", "fr/s", "fr/s", "at most", "at end", "",
                "us", "us", "us", "of core");
    driver.startCollect();
    for (double rate : {LineFramesPerSecond, 700.0, 800.0, 850.0, 900.0, 1000.0, 0.0})
        ptyRun(pty, port, rate, seconds);

    const auto idleMs = static_cast<std::uint32_t>(std::min(2.0, seconds) * 1000);
    const double cpuBefore = threadCpuSeconds();
    const Nanos start = now();
    platform::PumpDelay(idleMs);
    std::printf("\nidle, collector running: %.2f%% of a core\n",
                100.0 * (threadCpuSeconds() - cpuBefore) / (static_cast<double>(now() - start) / 1e9));
    driver.stopCollect();
    const double cpuStopped = threadCpuSeconds();
    const Nanos stoppedAt = now();
    platform::PumpDelay(idleMs);
    std::printf("idle, collector stopped: %.2f%% of a core\n",
                100.0 * (threadCpuSeconds() - cpuStopped) / (static_cast<double>(now() - stoppedAt) / 1e9));

    // The collector's kind of timer, alone: how often it ticks.
    int ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    const Nanos tickStart = now();
    platform::PumpDelay(idleMs);
    timer.stop();
    std::printf("a 1 ms precise timer ticks %.0f times a second\n",
                ticks / (static_cast<double>(now() - tickStart) / 1e9));
    return true;
}

// 'D' frames the unit's log shows as sent since it answered the last 'N'
// command, and the span from the first to the last in ms.
std::pair<long, long> unitDataFrames(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    long count = 0, first = -1, last = -1;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long ms;
        std::string tag, start, letter;
        if (!(fields >> ms >> tag >> start >> letter) || tag != "TX" || start != "01")
            continue;
        if (letter == "4E") {
            count = 0;
            first = -1;
        } else if (letter == "44") {
            ++count;
            if (first < 0)
                first = ms;
            last = ms;
        }
    }
    return {count, last - first};
}

// False when the run could not start.
bool unitRun(const platform::testing::TempDir& dir, int period, double seconds) {
    // Streaming from power-up: the mode detection of init then reads a frame at once instead of
    // waiting out its 8.5 s time-out.
    unitsim::testing::SimProcess unit({"--power-up-stream", "fm", "--period", std::to_string(period)});
    if (!unit.started()) {
        std::printf("unitsim did not start\n");
        return false;
    }
    dir.write("serial.ini", "[comm]\r\nstopBytes=10\r\n[devices]\r\nCOM2=" + unit.devicePath() + "\r\n");
    driverState() = DriverState{};
    QM40 driver(nullptr);
    if (driver.init() != 0 || driver.normal(98500, false, false, false, false) != 0) {
        std::printf("the driver did not start measuring (status %d)\n", driver.lastStatus);
        return false;
    }
    const double filedBefore = filedFrames();
    const double cpuBefore = threadCpuSeconds();
    const Nanos start = now();
    platform::PumpDelay(static_cast<std::uint32_t>(seconds * 1000));
    const double elapsed = static_cast<double>(now() - start) / 1e9;
    const double cpu = threadCpuSeconds() - cpuBefore;
    const double filed = filedFrames() - filedBefore;
    const int queued = SioRxQue(driver.port->port) / FrameBytes;
    driver.stop();
    const auto [sent, spanMs] = unitDataFrames(unit.log());
    std::printf("%6d %8.0f %8.0f %8d %7.1f%%\n", period, spanMs > 0 ? sent * 1000.0 / spanMs : 0.0,
                filed / elapsed, queued, 100.0 * cpu / elapsed);
    return true;
}

bool unitRuns(const platform::testing::TempDir& dir, double seconds) {
    std::printf("\nThe simulated unit streaming (its sent count from its log)\n");
    std::printf("%6s %8s %8s %8s %8s\n", "period", "sent", "filed", "queued", "cpu");
    std::printf("%6s %8s %8s %8s %8s\n", "ms", "fr/s", "fr/s", "at end", "of core");
    bool started = true;
    for (int period : {2, 1})
        started = unitRun(dir, period, seconds) && started;
    return started;
}

// Median time of one call over `rounds` rounds of `calls` calls.
template <class Call> double medianNanos(int rounds, int calls, Call call) {
    std::vector<double> perCall;
    for (int r = 0; r < rounds; ++r) {
        const Nanos start = now();
        for (int i = 0; i < calls; ++i)
            call();
        perCall.push_back(static_cast<double>(now() - start) / calls);
    }
    return percentile(perCall, 0.5);
}

void processPacketCost() {
    driverState() = DriverState{};
    const auto frame = dataFrame(1000);
    std::copy(frame.begin() + 2, frame.end() - 1, driverState().rawPacket.begin());
    std::printf("processPacket: %.0f ns a call\n", medianNanos(9, 100000, processPacket));
}

// One collector step that finds a whole frame waiting: queue query, framed
// read, filing and processPacket, without and with an owner window that
// takes the port's trace lines.
bool collectorStepCost(const platform::testing::TempDir& dir) {
    platform::testing::PtyPair pty;
    dir.write("serial.ini", "[devices]\r\nCOM2=" + pty.slavePath() + "\r\n");
    struct Owner : platform::Window {
        platform::LRESULT windowProc(platform::UINT, platform::WPARAM, platform::LPARAM) override {
            return 0;
        }
    } owner;
    for (TWindow* window : {static_cast<TWindow*>(nullptr), static_cast<TWindow*>(&owner)}) {
        driverState() = DriverState{};
        QM40 driver(window);
        if (!driver.port->openPort()) {
            std::printf("cannot open %s\n", pty.slavePath().c_str());
            return false;
        }
        const int port = driver.port->port;
        constexpr int Batch = 100;
        std::vector<double> perStep;
        int filed = 0;
        for (int round = 0; round < 20; ++round) {
            std::vector<unsigned char> bytes;
            for (int i = 0; i < Batch; ++i) {
                const auto f = dataFrame(round * Batch + i);
                bytes.insert(bytes.end(), f.begin(), f.end());
            }
            pty.write(bytes);
            for (int i = 0; i < 200 && SioRxQue(port) < Batch * FrameBytes; ++i)
                platform::serialWaitInput(port, 5);
            const Nanos start = now();
            for (int i = 0; i < Batch; ++i)
                filed += collectorStep() == CollectorStep::Filed;
            perStep.push_back(static_cast<double>(now() - start) / Batch);
        }
        std::printf("collector step with a frame waiting, %s: %.0f ns (%d of %d filed)\n",
                    window ? "owner window taking trace lines" : "no owner window", percentile(perStep, 0.5),
                    filed, 20 * Batch);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }
    QuarterPastTen clock(platform::clock());
    platform::setClock(&clock);
    platform::testing::TempDir dir;
    if (chdir(dir.path().c_str()) != 0)
        return 1;
    SetModuleDirectory(dir.path() + "/");

    processPacketCost();
    // Every part runs even when one could not start; the exit code says so.
    bool started = collectorStepCost(dir);
    started = ptyRuns(dir, seconds) && started;
    started = unitRuns(dir, seconds) && started;
    return started ? 0 : 1;
}
