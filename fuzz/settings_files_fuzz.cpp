// The main screen's small text files: the settings "qm-40.dat" with the
// switches a retune passes to the unit, the pilot reference "Qm-res.dat"
// and the driver's hour summary "normal.qm".
#include "analyzer/main/settings_files.h"
#include "analyzer/main/stored_results.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));

    const std::vector<std::string> lines = settings::qm40DatLines(text);
    fuzz::check(lines.size() >= settings::Qm40DatLineCount, "every line of the settings, read or defaulted");
    const int preset = settings::presetNumberOf(lines[settings::PresetLine - 1]);
    fuzz::check(preset >= 1 && preset <= 16, "a preset of 1 to 16");
    settings::fieldCorrectionOf(lines[settings::FieldCorrectionLine - 1]);
    for (const std::string& line : lines)
        retune::switchOf(line, 0);
    const std::string rewritten = settings::qm40DatText(text, {{settings::PresetLine, "7"}});
    fuzz::check(settings::qm40DatLines(rewritten)[settings::PresetLine - 1] == "7",
                "the rewritten line reads back");

    settings::pilotReferenceOf(text);
    settings::hourSummaryOf(text);
    return 0;
}
