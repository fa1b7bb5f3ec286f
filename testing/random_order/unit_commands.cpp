// Random-order runs: the commands the simulated unit received.
#include "testing/random_order/unit_commands.h"

#include <sstream>

namespace random_order {

// Only frames of at least two bytes have a letter, because letter() reads frame[1]; shorter frames
// give '\0' and never count as an acquisition.
bool isAcquisitionCommand(const UnitCommand& command) {
    return command.letter() == 'A' || command.letter() == 'F';
}

// Two upper-case hex digits per byte with one space between bytes, e.g. {0x0A, 0xFF} gives "0A
// FF"; no bytes give "".
std::string hexText(const unitsim::Bytes& bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += Digits[b >> 4];
        text += Digits[b & 0x0F];
    }
    return text;
}

std::vector<UnitCommand> UnitCommandLog::newCommands() {
    std::vector<UnitCommand> commands;
    std::ifstream in(path_, std::ios::binary);
    // A log that doesn't exist yet, or a failed seek, returns nothing and leaves offset_ where it
    // was, so the next call tries again from the same place.
    if (!in || !in.seekg(offset_))
        return commands;
    std::string line;
    // Only whole lines: the unit may be writing the last one.
    while (std::getline(in, line) && !in.eof()) {
        // The +1 counts the '\n' that getline drops. The offset moves even for lines skipped
        // below, so no line is read twice.
        offset_ += static_cast<std::streamoff>(line.size() + 1);
        std::istringstream fields(line);
        std::int64_t ms = 0;
        std::string tag;
        if (!(fields >> ms >> tag) || tag != "RX")
            continue;
        unitsim::Bytes bytes;
        unsigned b = 0;
        // The bytes are hex tokens; each value keeps only its low 8 bits.
        while (fields >> std::hex >> b)
            bytes.push_back(static_cast<std::uint8_t>(b));
        // parser_ keeps its state between lines and calls, so a frame split over several RX lines
        // comes out once, with the time of the line that completed it.
        for (unitsim::LineItem& item : parser_.feed(bytes))
            if (item.kind == unitsim::LineItem::Kind::Frame)
                commands.push_back({ms, std::move(item.bytes)});
    }
    return commands;
}

} // namespace random_order
