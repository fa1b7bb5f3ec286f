// The text file of a session's last sweep, read by the spectral zoom view.
#include "analyzer/tools/session_sweep_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto spectrum = parseSessionSpectrum(fuzz::text(data, size));
    if (spectrum) {
        const long span = static_cast<long>(spectrum->iStop) - spectrum->iStart + 1;
        fuzz::check(static_cast<long>(spectrum->levels.size()) <= std::max(span, 0L),
                    "no more levels than the points from start to stop");
    }
    return 0;
}
