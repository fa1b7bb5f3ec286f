// The driver's daily performance log as the log analysis reads it: its
// tables, event lists and text report.
#include "analyzer/tools/daily_log.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    // Each analysis fills every table it uses, as the window's does on the same state.
    static Module1State tables;
    daily_log::fillHourLabels(tables);
    daily_log::analyse(text, tables);
    for (int list = 1; list <= 6; ++list)
        daily_log::listItems(list, tables);
    daily_log::reportRows(text, "Brand", "2024-03-03");
    fuzz::check(daily_log::fileLines(text).size() <= daily_log::MaxLines, "at most MaxLines lines");
    return 0;
}
