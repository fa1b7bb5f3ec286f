// The spectrum analyzer's session file (".3Ds"), which a user may copy in
// from anywhere. The header is what varies: the input is tried as a whole
// file and as a header followed by an empty density table.
#include "analyzer/tools/session_file.h"
#include "fuzz/fuzz_input.h"

namespace {

void decode(std::string_view bytes) {
    DensityCounts table;
    const auto header = decodeSession(bytes, table);
    if (!header)
        return;
    // What one save and load gives is what the next save writes again.
    const std::string saved = encodeSession(*header, table);
    DensityCounts reloadedTable;
    const auto reloaded = decodeSession(saved, reloadedTable);
    fuzz::check(reloaded.has_value(), "a saved session loads");
    fuzz::check(encodeSession(*reloaded, reloadedTable) == saved, "a loaded session saves as it was saved");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::text(data, size);
    decode(bytes);
    std::string withTable(bytes);
    withTable.append(DensityTableBytes, '\0');
    decode(withTable);
    return 0;
}
