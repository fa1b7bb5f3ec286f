// The driver against a unit, writing its files as often as it can, for a
// test that kills it at random moments. The local time runs through an hour
// every 10 ms, always in minute 59, so the samples keep writing the hour:
// the frequency's file, "normal.qm" and a daily-log line. Between samples it
// writes one kind of file again and again:
//   file_writer FOLDER rewrite   saves the frequency's file
//   file_writer FOLDER append    appends the hour so far to the day's log
// FOLDER holds serial.ini and qm-40.ini and takes the files. It prints
// "writing" once an hour has been written, then runs until killed.
#include "driver/data_files.h"
#include "driver/date_time.h"
#include "driver/qm40.h"
#include "driver/services.h"
#include "platform/clock.h"
#include "platform/pump.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class FastHoursClock final : public platform::Clock {
public:
    explicit FastHoursClock(platform::Clock& ticks) : ticks_(ticks) {}
    std::uint32_t tickMs() override { return ticks_.tickMs(); }
    platform::LocalTime localNow() override {
        const int hours = static_cast<int>(ticks_.tickMs() / 10);
        return {2024, 3, 1 + hours / 24 % 28, hours % 24, 59, 0, 0};
    }

private:
    platform::Clock& ticks_;
};

constexpr unsigned long StationKHz = 98500;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool rewrite = argc == 3 && std::strcmp(argv[2], "rewrite") == 0;
    const bool append = argc == 3 && std::strcmp(argv[2], "append") == 0;
    if (!rewrite && !append) {
        std::fprintf(stderr, "usage: %s FOLDER rewrite|append\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    SetModuleDirectory(folder);
    FastHoursClock clock(platform::clock());
    platform::setClock(&clock);

    QM40 driver(nullptr);
    if (driver.setDir(folder.c_str()) != 0 || driver.init() != 0 ||
        driver.normal(StationKHz, false, false, false, true) != 0) {
        std::fprintf(stderr, "file_writer: the driver did not start measuring (status %d)\n",
                     driver.lastStatus);
        return 1;
    }
    DriverState& state = driverState();
    bool told = false;
    for (;;) {
        platform::DispatchOneMessage();
        // Outside a step: an hour marked as written has been written whole.
        if (!told && state.lastHourlyWrite != -1) {
            std::printf("writing\n");
            std::fflush(stdout);
            told = true;
        }
        if (rewrite)
            saveFrequencyFile(state, 0);
        else
            writeHourSummary(state, dailyLogName(state.dataDir, DateCode(), state.tunerModeCopy),
                             SummaryMode::Log);
    }
}
