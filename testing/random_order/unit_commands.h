#pragma once
// The commands the simulated unit received, read from its traffic log as it
// grows: each frame with the time its end byte arrived.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "unitsim/frame.h"

namespace random_order {

struct UnitCommand {
    std::int64_t ms = 0; // the log's time: milliseconds since the unit started
    unitsim::Bytes frame;
    char letter() const { return frame.size() > 1 ? static_cast<char>(frame[1]) : '\0'; }
};

// Level and sweep ('A') and frequency response ('F'): what only an acquisition sends.
bool isAcquisitionCommand(const UnitCommand& command);
std::string hexText(const unitsim::Bytes& bytes);

class UnitCommandLog {
public:
    explicit UnitCommandLog(std::string path) : path_(std::move(path)) {}

    // The commands of the lines written since the last call.
    std::vector<UnitCommand> newCommands();

private:
    std::string path_;
    std::streamoff offset_ = 0;
    unitsim::FrameParser parser_;
};

} // namespace random_order
