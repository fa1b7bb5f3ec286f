// The receiver under a flood of alert datagrams on loopback. A thread sends
// 61-byte alert lines at a set rate to the receiver's port while the
// receiver's window runs offscreen in the main thread. Prints per rate: sent,
// listed and lost, the list's line count (kept at its limit), resident
// memory, and how late a 50 ms timer of the window's loop fired
// (the window answering).
//   beltower_load_bench [SECONDS] [RATE...]   10 s at 1000 and 10000 a second
#include "alarmreceiver/receiver_dialog.h"
#include "alarmreceiver/receiver_window.h"
#include "platform/testing/free_udp_port.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QLoggingCategory>
#include <QTimer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char Alert[] = " 9:05 Silence detected for 45 seconds (max value is 30 secs.)";

// CPU seconds of the calling thread (the window's).
double threadCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long residentKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// Sends `rate` datagrams a second for `seconds`, in bursts each millisecond.
void sendFlood(std::uint16_t port, int rate, int seconds, std::atomic<long>& sent) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long total = static_cast<long>(rate) * seconds;
    for (long ms = 0; sent < total; ++ms) {
        const long due = std::min(total, (ms + 1) * rate / 1000);
        while (sent < due) {
            if (sendto(fd, Alert, sizeof Alert - 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) > 0)
                ++sent;
        }
        next.tv_nsec += 1000000;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    close(fd);
}

// False when the window listed none of the datagrams sent.
bool run(int rate, int seconds) {
    platform::testing::TempDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.path()));
    const std::uint16_t port = platform::testing::freeUdpPort();
    dir.write("rostrel.INI", "[Settings]\r\nport=" + std::to_string(port) + "\r\n");
    platform::testing::ScriptedPrompts prompts;

    const long rssBefore = residentKb("VmRSS:");
    TSDIDecFrame frame("Beltower");
    frame.show();
    QListWidget* list = frame.client()->eventsList();
    long listed = 0; // counted from here: the start line is in already
    QElapsedTimer elapsed;
    qint64 lastListedAt = 0;
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         listed += last - first + 1;
                         lastListedAt = elapsed.elapsed();
                     });

    // A 50 ms timer of the window's loop: how late each tick comes.
    std::vector<qint64> lateness;
    QElapsedTimer clock;
    clock.start();
    qint64 expected = 50;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        lateness.push_back(clock.elapsed() - expected);
        expected = clock.elapsed() + 50;
    });
    probe.start(50);

    const double cpuBefore = threadCpuSeconds();
    std::atomic<long> sent = 0;
    std::atomic<qint64> sentAt = 0;
    elapsed.start();
    std::thread sender([&] {
        sendFlood(port, rate, seconds, sent);
        sentAt = elapsed.elapsed();
    });
    // The window's own loop, as the program runs it, until the sender is done
    // and the socket has been quiet for half a second.
    QEventLoop loop;
    long seen = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (sentAt > 0 && listed == seen)
            loop.quit();
        seen = listed;
    });
    watch.start(500);
    loop.exec();
    sender.join();
    probe.stop();
    const double cpu = threadCpuSeconds() - cpuBefore;

    std::sort(lateness.begin(), lateness.end());
    const auto pct = [&](double p) {
        return lateness.empty() ? 0 : lateness[static_cast<std::size_t>(p * (lateness.size() - 1))];
    };
    std::printf("rate %6d/s for %d s: sent %ld, listed %ld, lost %ld (%.2f %%), lines kept %d\n", rate,
                seconds, sent.load(), listed, sent.load() - listed,
                100.0 * static_cast<double>(sent.load() - listed) / static_cast<double>(sent.load()),
                list->count());
    std::printf("  RSS %ld kB (%+ld kB over the start), peak %ld kB; last line %lld ms after the last send\n",
                residentKb("VmRSS:"), residentKb("VmRSS:") - rssBefore, residentKb("VmHWM:"),
                static_cast<long long>(lastListedAt - sentAt));
    std::printf("  window thread CPU %.2f s (%.1f %% of the run, %.1f us a datagram listed)\n", cpu,
                100.0 * cpu / (static_cast<double>(elapsed.elapsed()) / 1000.0),
                listed > 0 ? 1e6 * cpu / static_cast<double>(listed) : 0.0);
    std::printf("  50 ms timer late by: median %lld ms, 99th %lld ms, worst %lld ms (%zu ticks)\n",
                static_cast<long long>(pct(0.5)), static_cast<long long>(pct(0.99)),
                static_cast<long long>(lateness.empty() ? 0 : lateness.back()), lateness.size());
    QDir::setCurrent(previous);
    return listed > 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    std::vector<int> rates;
    for (int i = 2; i < argc; ++i)
        rates.push_back(std::atoi(argv[i]));
    if (rates.empty())
        rates = {1000, 10000};
    bool listedEach = true;
    for (int rate : rates)
        listedEach = run(rate, seconds) && listedEach;
    return listedEach ? 0 : 1;
}
