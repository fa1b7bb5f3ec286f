// Opening the daily log analysis over ten years of daily logs: listing the
// days, then analysing the latest (the window's load as the user sees it).
#include "analyzer/main/panel_stack.h"
#include "analyzer/tools/daily_log_window.h"
#include "platform/testing/temp_dir.h"

#include <QComboBox>
#include <QDate>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

void OpenOverTenYearsOfLogs(benchmark::State& state) {
    platform::testing::TempDir dir;
    std::string day;
    for (int h = 0; h < 24; ++h)
        day += std::to_string(h) + " 98.5 -10.2 -10.4 5.3 2.31 2.5 0 1 0 \r\n";
    QDate date(2016, 12, 12);
    for (int i = 0; i < 3650; ++i, date = date.addDays(1))
        dir.write(date.toString("yyyyMMdd").toStdString() + ".log", day);
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(dir.path().c_str()) != 0)
        state.SkipWithError("no working folder");
    PanelStack panels;
    for (auto _ : state) {
        Form_D4A window(panels);
        window.Form_Load();
        benchmark::DoNotOptimize(window.Combo1->count());
    }
    if (chdir(previous) != 0)
        state.SkipWithError("cannot go back");
}
BENCHMARK(OpenOverTenYearsOfLogs)->Unit(benchmark::kMillisecond);

} // namespace
