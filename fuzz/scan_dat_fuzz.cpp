// "scan.dat", the band scanner's last Odd scan, read back onto its grid.
#include "analyzer/tools/band_grid.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto levels = scanFileLevels(fuzz::text(data, size));
    fuzz::check(levels.size() <= 103, "at most the first 103 lines");
    for (std::size_t line = 0; line < levels.size(); ++line)
        scanFileCell(static_cast<int>(line));
    return 0;
}
