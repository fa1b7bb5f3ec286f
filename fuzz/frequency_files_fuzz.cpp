// The per-frequency files of a station, NNNN.dat, NNNN.res and NNNN.spc, as
// every reader reads them: the driver and the main screen its stored
// results, the frequency-response chart its points, the tool panel and the
// stored-spectrum view its spectrum.
#include "analyzer/main/frequency_response.h"
#include "analyzer/main/stored_results.h"
#include "analyzer/tools/zoom_run.h"
#include "driver/data_files.h"
#include "driver/driver_state.h"
#include "fuzz/fuzz_input.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));

    static DriverState state;
    readFrequencyFile(state, fuzz::folder().write("0981.dat", text));
    retune::storedResultsOf(text);

    response::responseFileOf(text);
    if (const auto spectrum = response::spectrumFileOf(text))
        fuzz::check(spectrum->count >= 1 &&
                        spectrum->levels.size() <= static_cast<std::size_t>(spectrum->count),
                    "a count of 1 or more, and no more levels than it");
    if (const auto stored = zoom_run::parse(text)) {
        fuzz::check(stored->levels.size() <= static_cast<std::size_t>(stored->points),
                    "no more levels than points");
        for (int level : stored->levels)
            fuzz::check(level >= 0 && level <= 50, "magnitudes of 0 to 50 dB");
    }
    return 0;
}
